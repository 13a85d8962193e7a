#include "Revision.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "platform/ui/Estilo.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QScrollBar>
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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStackedWidget>
#include <QStyleOption>
#include <QTabWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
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

// What a control needs around its caption, in one place, each from the
// style that draws it or from the layer that paints it:
// - a push button draws its caption inside the style's contents box
//   (SE_PushButtonContents: its frame, and the default button's mark); an
//   icon takes its own width and the style's spacing between icon and text
//   (4 px in the common style's CE_PushButtonLabel, which every style uses);
// - a group box draws its title in the style's label box (SC_GroupBoxLabel),
//   as far in from the right edge as it starts from the left;
// - a grid draws a fixed cell's text 3 px in from each side (its fixed-cell
//   paint, platform/ui/Grid.cpp), so a head needs its width and 6 px;
// - a word-wrapped label may lack 2 px of its last line's leading, which holds
//   no ink (QFontMetrics::leading() plus the line's rounding);
// - two controls placed in twips meet with up to 1 px over each other from
//   the rounding of a position and of a size (15 twips a pixel), and the
//   windows lay a caption's blank foot, below its letters' descent, up to
//   30 twips (2 px) over the box beneath it: 3 px is the widest seam that
//   shows nothing over anything; more is a control over another.
struct Holguras {
    static int Boton(const QPushButton* b) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.rect = b->rect();
        if (b->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
        if (b->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
        if (b->isFlat()) opt.features |= QStyleOptionButton::Flat;
        const QRect dentro = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        return b->width() - dentro.width();
    }
    static int BotonOtro(const QAbstractButton* b) {
        return 2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
    }
    static constexpr int kIcono = 4;
    static int Grupo(const QGroupBox* g, const QString& titulo) {
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = titulo;
        opt.lineWidth = 1;
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (g->isFlat()) opt.features |= QStyleOptionFrame::Flat;
        opt.rect = QRect(0, 0, 100000, g->height());
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        QRect caja = label;
        if (g->isCheckable())
            caja = caja.united(g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxCheckBox, g));
        return caja.right() + 1 + caja.left();
    }
    static constexpr int kCabezaGrid = 2 * 3;
    static constexpr int kInterlineado = 2;
    static constexpr int kCostura = 3;
};

// A box of text as the window first shows it: a box of a few lines holds
// its text whole (its bar does not scroll it), and a bar across shows only
// where there is something to scroll.
void Desplaza(const QWidget* w, const QString& ventana, QList<Defecto>& out) {
    auto* caja = qobject_cast<const QAbstractScrollArea*>(w);
    if (!caja || !(qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w))) return;
    const QScrollBar* barra = caja->verticalScrollBar();
    const int lineas = caja->viewport()->height() / std::max(1, QFontMetrics(w->font()).lineSpacing());
    if (barra->maximum() > barra->minimum() && lineas <= 3)
        out << Defecto{ventana, NombreDe(w), "desborda",
                       QString("a box of %1 lines scrolls its text (%2 more)").arg(lineas).arg(barra->maximum() - barra->minimum())};
    // Memo boxes keep their upright bar by the program's habit; a bar across
    // under text that has nothing to scroll sideways is only in the way.
    const QScrollBar* ancho = caja->horizontalScrollBar();
    if (ancho->isVisible() && ancho->maximum() == ancho->minimum())
        out << Defecto{ventana, NombreDe(w), "barras", QStringLiteral("a bar across with nothing to scroll")};
}

void Texto(const QWidget* w, const QString& ventana, QList<Defecto>& out) {
    Desplaza(w, ventana, out);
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
        auto* pulsador = qobject_cast<const QPushButton*>(p);
        falta = AnchoTexto(fm, texto) + (pulsador ? Holguras::Boton(pulsador) : Holguras::BotonOtro(p));
        if (!p->icon().isNull()) falta += p->iconSize().width() + Holguras::kIcono;
    } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        texto = g->title();
        if (texto.isEmpty()) return;
        falta = Holguras::Grupo(g, texto);
    } else if (auto* l = qobject_cast<const QLabel*>(w)) {
        texto = l->text();
        if (texto.isEmpty() || !l->pixmap().isNull()) return;
        // The indent as the label lays its text out: with a frame and no
        // indent of its own, half an "x" in from the aligned side.
        int sangria = l->indent();
        if (sangria < 0 && l->frameWidth() > 0) sangria = fm.horizontalAdvance(QLatin1Char('x')) / 2 - l->margin();
        const bool alineada = l->alignment() & (Qt::AlignLeft | Qt::AlignRight);
        const int marco = 2 * (l->frameWidth() + l->margin()) + (sangria > 0 && alineada ? sangria : 0);
        const bool rico = l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(texto));
        if (l->wordWrap()) {
            const int alto = l->heightForWidth(l->width());
            if (alto > l->height() + Holguras::kInterlineado)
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
                const int necesita = AnchoTexto(gfm, cabeza) + Holguras::kCabezaGrid;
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

// A page of a paged window that is not in front, with how to bring it to
// the front and how to put the window back as it was.
struct Vuelta {
    QString pagina;
    std::function<void()> muestra;
    std::function<void()> deshace;
};

// The pages behind the one in front: those of the tab and stacked widgets,
// and the panels a window shows one at a time in one place (its own tabs,
// or the parts it shows by mode), each behind a shown panel it mostly covers.
void Paginas(QWidget* w, QList<Vuelta>& out) {
    for (QObject* o : w->children()) {
        if (!o->isWidgetType()) continue;
        auto* hijo = static_cast<QWidget*>(o);
        if (hijo->isWindow()) continue;
        if (Interno(hijo)) {
            // The page a window scrolls its controls on holds them.
            if (QWidget* pagina = Pagina(hijo)) Paginas(pagina, out);
            continue;
        }
        if (auto* tabs = qobject_cast<QTabWidget*>(hijo); tabs && tabs->isVisible()) {
            const int delante = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i)
                if (i != delante && tabs->isTabEnabled(i))
                    out << Vuelta{NombreDe(tabs) + " tab \"" + tabs->tabText(i) + "\"",
                                  [tabs, i] { tabs->setCurrentIndex(i); }, [tabs, delante] { tabs->setCurrentIndex(delante); }};
        } else if (auto* pila = qobject_cast<QStackedWidget*>(hijo);
                   pila && pila->isVisible() && !qobject_cast<QTabWidget*>(pila->parentWidget())) {
            const int delante = pila->currentIndex();
            for (int i = 0; i < pila->count(); ++i)
                if (i != delante)
                    out << Vuelta{NombreDe(pila) + QString(" page %1").arg(i),
                                  [pila, i] { pila->setCurrentIndex(i); }, [pila, delante] { pila->setCurrentIndex(delante); }};
        } else if (hijo->isHidden() && Contenedor(hijo) && w->isVisible()) {
            bool lleno = false;
            for (QWidget* c : hijo->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) lleno = lleno || (!c->isHidden() && !Interno(c));
            if (!lleno) continue;
            for (QObject* h : w->children()) {
                auto* otro = qobject_cast<QWidget*>(h);
                if (!otro || otro == hijo || otro->isHidden() || !Contenedor(otro) || Interno(otro)) continue;
                // A page of the same kind in much the same place: four fifths
                // of each lie under the other (a panel laid over the window
                // for a while, a picture behind it, is no page).
                if (otro->metaObject() != hijo->metaObject()) continue;
                const QRect x = otro->geometry().intersected(hijo->geometry());
                const qint64 comun = qint64(x.width()) * x.height();
                if (x.isEmpty() || 5 * comun < 4 * qint64(otro->width()) * otro->height() ||
                    5 * comun < 4 * qint64(hijo->width()) * hijo->height())
                    continue;
                QPointer<QWidget> delante = otro, detras = hijo;
                out << Vuelta{NombreDe(hijo) + " in place of " + NombreDe(otro),
                              [delante, detras] {
                                  if (delante) delante->hide();
                                  if (detras) { detras->show(); detras->raise(); }
                              },
                              [delante, detras] {
                                  if (detras) detras->hide();
                                  if (delante) delante->show();
                              }};
                break;
            }
        }
        if (!hijo->isHidden() && !Compuesto(hijo)) Paginas(hijo, out);
    }
}

// A grid as the clerk reads it: every cell in the grids' one font, and its
// columns within its width (none cut at its edge, nor behind its vertical
// scroll bar), unless the grid keeps the widths it was set to on purpose.
void Rejilla(const ui::Grid* grid, const QString& ventana, QList<Defecto>& out) {
    const QFont una = ui::Grid::Letra();
    if (grid->font().family() != una.family() || grid->font().pointSizeF() != una.pointSizeF())
        out << Defecto{ventana, NombreDe(grid), "letra",
                       QString("grid in %1 %2pt, the grids' font is %3 %4pt")
                           .arg(grid->font().family()).arg(grid->font().pointSizeF()).arg(una.family()).arg(una.pointSizeF())};
    // A cell given a font of its own (a heading, a marked row) shows it in
    // the same face and size: only bold or slant may differ.
    const int filas = std::min(grid->Rows(), 60);
    for (int r = 0; r < filas; ++r)
        for (int c = 0; c < grid->Cols(); ++c) {
            const QVariant f = grid->model()->index(r, c).data(Qt::FontRole);
            if (!f.isValid()) continue;
            const QFont celda = f.value<QFont>();
            if (celda.family() == una.family() && celda.pointSizeF() == una.pointSizeF()) continue;
            out << Defecto{ventana, NombreDe(grid), "letra",
                           QString("cell %1,%2 (\"%3\") in %4 %5pt, the grids' font is %6 %7pt")
                               .arg(r).arg(c).arg(grid->TextMatrix(r, c)).arg(celda.family()).arg(celda.pointSizeF())
                               .arg(una.family()).arg(una.pointSizeF())};
            r = filas;
            break;
        }
    if (!grid->LastColFits()) return;
    int ancho = 0, ultima = -1;
    for (int c = 0; c < grid->Cols(); ++c)
        if (!grid->isColumnHidden(c) && grid->columnWidth(c) > 0) {
            ancho += grid->columnWidth(c);
            ultima = c;
        }
    if (ultima >= 0 && ancho > grid->viewport()->width())
        out << Defecto{ventana, NombreDe(grid), "cortada",
                       QString("columns end at %1 px, %2 px are on view: column %3 (\"%4\") is cut%5")
                           .arg(ancho).arg(grid->viewport()->width()).arg(ultima).arg(grid->TextMatrix(0, ultima))
                           .arg(grid->verticalScrollBar()->isVisible() ? " beside the vertical scroll bar" : "")};
}

// Controls that show a value or a caption (boxes, lists, grids, labels,
// buttons): the focus colour belongs to the one that has the focus. Panels
// and frames are what other controls sit on.
bool EsCaja(const QWidget* w) {
    if (qobject_cast<const QScrollArea*>(w)) return false;   // a page of controls
    // A label that shows a value may be empty while nothing is computed.
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->pixmap().isNull() && l->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
    return !Contenedor(w);
}

// The focus colour on any control but the focused one (a grid's selection,
// a read-only box, a box coloured when it was left).
void Amarillo(const QString& ventana, QWidget* dentro, const QList<QWidget*>& controles, const QList<QRect>& cajas,
              QList<Defecto>& out) {
    const QWidget* foco = QApplication::focusWidget();
    const QRgb amarillo = ui::Color_Foco().rgb();
    QImage foto;
    for (qsizetype i = 0; i < controles.size(); ++i) {
        const QWidget* w = controles[i];
        if (!EsCaja(w)) continue;
        if (foco && (foco == w || w->isAncestorOf(foco) || foco->isAncestorOf(w) || foco->focusProxy() == w ||
                     w->focusProxy() == foco))
            continue;
        if (foto.isNull()) foto = dentro->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect r = cajas[i].intersected(foto.rect());
        int puntos = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const QRgb* linea = reinterpret_cast<const QRgb*>(foto.constScanLine(y));
            for (int x = r.left(); x <= r.right(); ++x) puntos += (linea[x] | 0xFF000000u) == (amarillo | 0xFF000000u);
        }
        // A few points may be a picture's; a box or a row is hundreds.
        if (puntos > 40)
            out << Defecto{ventana, NombreDe(w), "amarillo",
                           QString("%1 points in the focus colour while %2 has the focus")
                               .arg(puntos).arg(foco ? NombreDe(foco) : QStringLiteral("nothing"))};
    }
}

void Revisa_Vista(const QString& nombre, ui::Form& ventana, QList<Defecto>& out);

}  // namespace

QList<Defecto> Revisa_Ventana(const QString& nombre, ui::Form& ventana) {
    QList<Defecto> out;
    Revisa_Vista(nombre, ventana, out);
    QWidget* cuerpo = ventana.Widget();
    if (!cuerpo) return out;
    // Every page as the clerk brings it to the front, one at a time.
    QList<Vuelta> vueltas;
    Paginas(cuerpo, vueltas);
    QSet<QString> vistos;
    for (const Defecto& d : out) vistos << d.Texto();
    for (const Vuelta& v : vueltas) {
        v.muestra();
        QList<Defecto> pagina;
        if (ventana.IsLoaded()) Revisa_Vista(nombre, ventana, pagina);
        for (Defecto d : pagina) {
            if (vistos.contains(d.Texto())) continue;
            vistos << d.Texto();
            d.detalle += " (with " + v.pagina + " in front)";
            out << d;
        }
        if (ventana.IsLoaded()) v.deshace();
    }
    return out;
}

QList<Defecto> Revisa_Amarillo(const QString& nombre, ui::Form& ventana) {
    QList<Defecto> out;
    QWidget* cuerpo = ventana.Widget();
    if (!cuerpo) return out;
    QWidget* dentro = cuerpo;
    if (auto* s = cuerpo->findChild<QScrollArea*>(QStringLiteral("qt_garvendo_scroll"), Qt::FindDirectChildrenOnly))
        dentro = s->widget();
    QList<QWidget*> controles;
    Recoge(dentro, controles);
    QList<QRect> cajas;
    for (QWidget* w : controles) cajas << QRect(w->mapTo(dentro, QPoint(0, 0)), w->size());
    Amarillo(nombre, dentro, controles, cajas, out);
    return out;
}

namespace {

void Revisa_Vista(const QString& nombre, ui::Form& ventana, QList<Defecto>& out) {
    QWidget* cuerpo = ventana.Widget();
    QWidget* marco = ventana.Frame();
    if (!cuerpo || !marco) return;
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
        if (auto* grid = qobject_cast<const ui::Grid*>(w)) Rejilla(grid, nombre, out);
        cajas << QRect(w->mapTo(dentro, QPoint(0, 0)), w->size());
    }
    Amarillo(nombre, dentro, controles, cajas, out);

    for (qsizetype i = 0; i < controles.size(); ++i) {
        for (qsizetype j = i + 1; j < controles.size(); ++j) {
            QWidget* a = controles[i];
            QWidget* b = controles[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
            if (Desplazable(a, dentro) != Desplazable(b, dentro)) continue;   // one scrolls under the other
            const QRect x = cajas[i].intersected(cajas[j]);
            if (x.width() <= Holguras::kCostura || x.height() <= Holguras::kCostura) continue;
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
}

}  // namespace


namespace {

// The window's inside its controls lie on (the page a window scrolls them on).
QWidget* Interior(ui::Form& ventana) {
    QWidget* cuerpo = ventana.Widget();
    if (!cuerpo) return nullptr;
    if (auto* s = cuerpo->findChild<QScrollArea*>(QStringLiteral("qt_garvendo_scroll"), Qt::FindDirectChildrenOnly))
        return s->widget();
    return cuerpo;
}

// Runs `mira` on the window as it shows and with each of its other pages in
// front, the window put back as it was after each; defects found twice are
// kept once.
QList<Defecto> En_Cada_Pagina(ui::Form& ventana, const std::function<void(QList<Defecto>&)>& mira) {
    QList<Defecto> out;
    if (!ventana.Widget()) return out;
    mira(out);
    QList<Vuelta> vueltas;
    Paginas(ventana.Widget(), vueltas);
    QSet<QString> vistos;
    for (const Defecto& d : out) vistos << d.Clave();
    for (const Vuelta& v : vueltas) {
        if (!ventana.IsLoaded()) break;
        v.muestra();
        QCoreApplication::processEvents();
        QList<Defecto> pagina;
        if (ventana.IsLoaded()) mira(pagina);
        for (Defecto d : pagina) {
            if (vistos.contains(d.Clave())) continue;
            vistos << d.Clave();
            d.detalle += " (with " + v.pagina + " in front)";
            out << d;
        }
        if (ventana.IsLoaded()) v.deshace();
    }
    return out;
}

// A box the clerk types into: an editable text box, list box or spin box,
// enabled and reached by Tab or a click.
bool Toma_Texto(const QWidget* w) {
    if (!w->isEnabled() || w->focusPolicy() == Qt::NoFocus) return false;
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return !e->isReadOnly();
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->isEditable() && c->lineEdit() && !c->lineEdit()->isReadOnly();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) return !t->isReadOnly();
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return !t->isReadOnly();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return !s->isReadOnly();
    return false;
}

int Puntos_Amarillos(QWidget* dentro, QWidget* w) {
    const QImage foto = dentro->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect r = QRect(w->mapTo(dentro, QPoint(0, 0)), w->size()).intersected(foto.rect());
    const QRgb amarillo = ui::Color_Foco().rgb() | 0xFF000000u;
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb* linea = reinterpret_cast<const QRgb*>(foto.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) n += (linea[x] | 0xFF000000u) == amarillo;
    }
    return n;
}

// The caption a box goes by: the label whose access key leads to it.
QString Rotulo_De(QWidget* dentro, const QWidget* box) {
    for (QLabel* l : dentro->findChildren<QLabel*>())
        if (l->buddy() == box && !l->text().isEmpty()) return Visible(l->text()).trimmed();
    return QString();
}

}  // namespace

QList<Defecto> Revisa_Luz(const QString& nombre, ui::Form& ventana) {
    QWidget* dentro = Interior(ventana);
    if (!dentro) return {};
    const QPointer<QWidget> antes = QApplication::focusWidget();
    const QList<Defecto> out = En_Cada_Pagina(ventana, [&](QList<Defecto>& defectos) {
        QList<QWidget*> controles;
        Recoge(dentro, controles);
        QList<QPointer<QWidget>> cajas;
        for (QWidget* w : controles)
            if (Toma_Texto(w)) cajas << w;
        QPointer<QWidget> anterior;
        for (const QPointer<QWidget>& w : cajas) {
            if (!ventana.IsLoaded() || !w || !w->isVisible() || !Toma_Texto(w)) continue;
            if (w->window() != QApplication::activeWindow()) QApplication::setActiveWindow(w->window());
            w->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            if (!ventana.IsLoaded() || !w) continue;
            QWidget* foco = QApplication::focusWidget();
            // A box that passes the focus on as it takes it (a window's own
            // walk) is not a box the clerk stays in.
            if (!foco || (foco != w && !w->isAncestorOf(foco))) continue;
            const int area = w->width() * w->height();
            const int puntos = Puntos_Amarillos(dentro, w);
            if (puntos < std::min(200, area / 5))
                defectos << Defecto{nombre, NombreDe(w), "luz",
                                    QString("%1 points of %2 in the focus colour while it has the focus").arg(puntos).arg(area)};
            // The box left before it has its own colour back.
            if (anterior && anterior->isVisible() && Puntos_Amarillos(dentro, anterior) > 40)
                defectos << Defecto{nombre, NombreDe(anterior), "amarillo",
                                    QString("still in the focus colour once the focus went on to %1").arg(NombreDe(w))};
            anterior = w;
        }
    });
    if (antes && ventana.IsLoaded()) {
        antes->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }
    return out;
}

QList<Defecto> Revisa_Importes(const QString& nombre, ui::Form& ventana) {
    QWidget* dentro = Interior(ventana);
    if (!dentro) return {};
    static const QRegularExpression importe(
        QStringLiteral("\\b(importe|precio|total|entregado|coste|p\\.?v\\.?p)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression otra(QStringLiteral("%|horas|kms|unidades|cantidad|fecha|n[úu]mero|reseña"),
                                         QRegularExpression::CaseInsensitiveOption);
    return En_Cada_Pagina(ventana, [&](QList<Defecto>& defectos) {
        QList<QWidget*> controles;
        Recoge(dentro, controles);
        for (QWidget* w : controles) {
            auto* box = qobject_cast<QLineEdit*>(w);
            if (!box) continue;
            const QString rotulo = Rotulo_De(dentro, box);
            if (rotulo.isEmpty() || !importe.match(rotulo).hasMatch() || otra.match(rotulo).hasMatch()) continue;
            if (!(box->alignment() & Qt::AlignRight))
                defectos << Defecto{nombre, NombreDe(box), "importe",
                                    QString("\"%1\" shows its figures to the left").arg(rotulo)};
            double valor = 0;
            if (!box->hasFocus() && Basico::Lee_Importe(box->text(), valor) == Basico::Lectura_Importe::Valido &&
                box->text() != Basico::Texto_Importe(valor))
                defectos << Defecto{nombre, NombreDe(box), "importe",
                                    QString("\"%1\" shows \"%2\", an amount box \"%3\"")
                                        .arg(rotulo, box->text(), Basico::Texto_Importe(valor))};
        }
    });
}
