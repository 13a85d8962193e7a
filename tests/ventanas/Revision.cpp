#include "Revision.h"

#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

namespace {

// Controls whose inside belongs to them (lists, grids, boxes): looked at as
// one control, never their parts.
bool Compuesto(const QWidget* w) {
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTabBar*>(w) ||
           qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QCalendarWidget*>(w);
}

bool Interno(const QWidget* w) { return w->objectName().startsWith(QLatin1String("qt_")); }

QString NombreDe(const QWidget* w) {
    if (!w->objectName().isEmpty()) return w->objectName();
    QString texto;
    if (auto* l = qobject_cast<const QLabel*>(w)) texto = l->text();
    else if (auto* b = qobject_cast<const QAbstractButton*>(w)) texto = b->text();
    else if (auto* g = qobject_cast<const QGroupBox*>(w)) texto = g->title();
    return QString::fromLatin1(w->metaObject()->className()) + (texto.isEmpty() ? QString() : " \"" + texto.left(30) + "\"");
}

QString Caja(const QRect& r) { return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// A caption as it shows: the access-key marks out.
QString Visible(const QString& texto) {
    QString out;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto[i] == u'&' && i + 1 < texto.size()) {
            ++i;
            if (texto[i] != u'&') {
                out += texto[i];
                continue;
            }
        }
        out += texto[i];
    }
    return out;
}

int AnchoTexto(const QFontMetrics& fm, const QString& texto) {
    int ancho = 0;
    for (const QString& linea : Visible(texto).split(QLatin1Char('\n')))
        ancho = std::max(ancho, fm.horizontalAdvance(linea));
    return ancho;
}

// The page a scroll area of the window shows (nullptr for other controls).
QWidget* Pagina(const QWidget* w) {
    auto* s = qobject_cast<const QScrollArea*>(w);
    return s ? s->widget() : nullptr;
}

// The scroll area a control lies in, nearest first; nullptr when none.
const QWidget* Desplazable(const QWidget* w, const QWidget* dentro) {
    for (const QWidget* p = w->parentWidget(); p && p != dentro; p = p->parentWidget())
        if (qobject_cast<const QScrollArea*>(p)) return p;
    return nullptr;
}

void Recoge(QWidget* w, QList<QWidget*>& controles) {
    for (QObject* o : w->children()) {
        if (!o->isWidgetType()) continue;
        auto* hijo = static_cast<QWidget*>(o);
        if (hijo->isWindow() || !hijo->isVisible() || hijo->width() <= 0 || hijo->height() <= 0) continue;
        if (!Interno(hijo)) controles << hijo;
        // A scroll area's page holds controls of the window, looked at as any.
        if (QWidget* pagina = Pagina(hijo)) {
            if (pagina->isVisible()) Recoge(pagina, controles);
        } else if (!Compuesto(hijo)) {
            Recoge(hijo, controles);
        }
    }
}

// Containers other controls sit in: what lies wholly inside one is not over it.
bool Contenedor(const QWidget* w) {
    if (qobject_cast<const QGroupBox*>(w)) return true;
    const QByteArray clase = w->metaObject()->className();
    if (clase == "QFrame" || clase == "QWidget" || clase == "QStackedWidget" || clase == "QTabWidget") return true;
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text().isEmpty();   // a picture or a panel
    return false;
}

// A label wholly under a control stacked above it is not seen and takes no
// focus: the window shows the control in its place (a caption kept for
// another kind of document, say).
bool Tapada(const QWidget* label, const QRect& suya, const QWidget* encima, const QRect& otra) {
    if (!qobject_cast<const QLabel*>(label) || label->parentWidget() != encima->parentWidget()) return false;
    if (!otra.contains(suya)) return false;
    const QObjectList& hermanos = label->parentWidget()->children();
    return hermanos.indexOf(const_cast<QWidget*>(encima)) > hermanos.indexOf(const_cast<QWidget*>(label));
}

void Texto(const QWidget* w, const QString& ventana, QList<Defecto>& out) {
    const QFontMetrics fm(w->font());
    const QStyle* style = w->style();
    int falta = 0;
    QString texto;
    if (auto* b = qobject_cast<const QCheckBox*>(w)) {
        texto = b->text();
        if (texto.isEmpty()) return;
        falta = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
                style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w) + AnchoTexto(fm, texto);
    } else if (auto* r = qobject_cast<const QRadioButton*>(w)) {
        texto = r->text();
        if (texto.isEmpty()) return;
        falta = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
                style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w) + AnchoTexto(fm, texto);
    } else if (auto* p = qobject_cast<const QAbstractButton*>(w)) {
        texto = p->text();
        if (texto.isEmpty()) return;
        falta = AnchoTexto(fm, texto) + 4;
        if (!p->icon().isNull()) falta += p->iconSize().width() + 4;
    } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        texto = g->title();
        if (texto.isEmpty()) return;
        falta = AnchoTexto(fm, texto) + 12;
        if (g->isCheckable()) falta += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) + 4;
    } else if (auto* l = qobject_cast<const QLabel*>(w)) {
        texto = l->text();
        if (texto.isEmpty() || !l->pixmap().isNull()) return;
        const int marco = 2 * (l->frameWidth() + l->margin()) + (l->indent() > 0 ? l->indent() : 0);
        const bool rico = l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(texto));
        if (l->wordWrap()) {
            const int alto = l->heightForWidth(l->width());
            if (alto > l->height() + 2)
                out << Defecto{ventana, NombreDe(w), "texto",
                               QString("\"%1\" needs %2 px of height in %3, has %4").arg(texto.left(40)).arg(alto)
                                   .arg(w->font().family()).arg(l->height())};
            return;
        }
        if (rico) {
            QTextDocument doc;
            doc.setDefaultFont(w->font());
            doc.setHtml(texto);
            doc.setDocumentMargin(0);
            falta = int(std::ceil(doc.idealWidth())) + marco;
        } else {
            falta = AnchoTexto(fm, texto) + marco;
        }
    } else if (auto* grid = qobject_cast<const ui::Grid*>(w)) {
        const QFontMetrics gfm(grid->font());
        for (int r = 0; r < grid->FixedRows() && r < grid->Rows(); ++r) {
            for (int c = 0; c < grid->Cols(); ++c) {
                const int ancho = grid->columnWidth(c);
                if (ancho <= 0 || grid->isColumnHidden(c)) continue;
                const QString cabeza = grid->TextMatrix(r, c);
                if (cabeza.isEmpty()) continue;
                // A head merged over the columns after it that repeat it.
                int total = ancho;
                for (int d = c + 1; d < grid->Cols() && grid->TextMatrix(r, d) == cabeza; ++d) total += grid->columnWidth(d);
                const int necesita = AnchoTexto(gfm, cabeza) + 6;
                if (necesita > total)
                    out << Defecto{ventana, NombreDe(w) + QString("(%1,%2)").arg(r).arg(c), "texto",
                                   QString("head \"%1\" needs %2 px, column has %3").arg(cabeza).arg(necesita).arg(total)};
            }
        }
        return;
    } else {
        return;
    }
    if (falta > w->width())
        out << Defecto{ventana, NombreDe(w), "texto",
                       QString("\"%1\" needs %2 px in %3 %4pt, control is %5 wide")
                           .arg(Visible(texto).left(40)).arg(falta).arg(w->font().family())
                           .arg(w->font().pointSizeF()).arg(w->width())};
}

}  // namespace

QList<Defecto> Revisa_Ventana(const QString& nombre, ui::Form& ventana) {
    QList<Defecto> out;
    QWidget* cuerpo = ventana.Widget();
    QWidget* marco = ventana.Frame();
    if (!cuerpo || !marco) return out;
    QWidget* dentro = cuerpo;
    if (cuerpo == marco)
        if (auto* s = cuerpo->findChild<QScrollArea*>(QStringLiteral("qt_garvendo_scroll"), Qt::FindDirectChildrenOnly))
            dentro = s->widget();

    // The window in its area.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(marco)) {
        if (QMdiArea* area = sub->mdiArea(); area && !sub->isMaximized()) {
            const QRect sitio = area->viewport()->rect();
            if (!sitio.contains(sub->geometry()))
                out << Defecto{nombre, QString(), "area",
                               QString("child window %1 outside the main window's inside %2").arg(Caja(sub->geometry()), Caja(sitio))};
        }
    } else if (marco->isWindow()) {
        QScreen* pantalla = marco->screen() ? marco->screen() : QGuiApplication::primaryScreen();
        const QRect sitio = pantalla->availableGeometry();
        if (!sitio.contains(marco->frameGeometry()))
            out << Defecto{nombre, QString(), "area",
                           QString("window %1 outside the screen's %2").arg(Caja(marco->frameGeometry()), Caja(sitio))};
    }

    QList<QWidget*> controles;
    Recoge(dentro, controles);
    QList<QRect> cajas;
    for (QWidget* w : controles) {
        // Inside every container up to the window's inside.
        QRect r = w->geometry();
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            // A page scrolls under its scroll area: looked at up to the page.
            if (p->parentWidget() && qobject_cast<QScrollArea*>(p->parentWidget()->parentWidget()) &&
                qobject_cast<QScrollArea*>(p->parentWidget()->parentWidget())->widget() == p) {
                if (!p->rect().contains(r))
                    out << Defecto{nombre, NombreDe(w), "fuera",
                                   QString("%1 reaches outside %2 (%3x%4)").arg(Caja(r), NombreDe(p)).arg(p->width()).arg(p->height())};
                break;
            }
            if (!p->rect().contains(r) && !r.isEmpty()) {
                out << Defecto{nombre, NombreDe(w), "fuera",
                               QString("%1 reaches outside %2 (%3x%4)")
                                   .arg(Caja(r), p == dentro ? QStringLiteral("the window") : NombreDe(p))
                                   .arg(p->width()).arg(p->height())};
                break;
            }
            if (p == dentro) break;
            r.translate(p->pos());
        }
        Texto(w, nombre, out);
        cajas << QRect(w->mapTo(dentro, QPoint(0, 0)), w->size());
    }

    for (qsizetype i = 0; i < controles.size(); ++i) {
        for (qsizetype j = i + 1; j < controles.size(); ++j) {
            QWidget* a = controles[i];
            QWidget* b = controles[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
            if (Desplazable(a, dentro) != Desplazable(b, dentro)) continue;   // one scrolls under the other
            const QRect x = cajas[i].intersected(cajas[j]);
            if (x.width() <= 3 || x.height() <= 3) continue;   // the twips' rounding
            if (Contenedor(a) && cajas[i].contains(cajas[j])) continue;
            if (Contenedor(b) && cajas[j].contains(cajas[i])) continue;
            if (Tapada(a, cajas[i], b, cajas[j]) || Tapada(b, cajas[j], a, cajas[i])) continue;
            // Something inside a container lies over what the container covers.
            bool dentroDeOtro = false;
            for (QWidget* p = a->parentWidget(); p && p != dentro && !dentroDeOtro; p = p->parentWidget())
                dentroDeOtro = p == b;
            if (dentroDeOtro) continue;
            out << Defecto{nombre, NombreDe(a), "encima",
                           QString("%1 and %2 %3 overlap by %4x%5")
                               .arg(Caja(cajas[i]), NombreDe(b), Caja(cajas[j])).arg(x.width()).arg(x.height())};
        }
    }
    return out;
}
