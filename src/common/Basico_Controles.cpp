#include "common/Basico_Controles.h"

#include "common/Basico.h"
#include "common/Lectura_Aparte.h"
#include "common/MonedaActiva.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Host.h"
#include "platform/ui/VbColor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QTimer>
#include <QFileInfo>
#include <QDir>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>
#include <cmath>

namespace Basico {

namespace {

// ---- text of a text box or combo box ----

QString BoxText(QWidget* box) {
    if (auto* edit = qobject_cast<QLineEdit*>(box)) return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->currentText();
    return QString();
}

void SetBoxText(QWidget* box, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(box)) {
        edit->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(box)) {
        if (combo->isEditable()) combo->setEditText(text);
        else combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
}

void SetBackColor(QWidget* box, int bgr) {
    if (!box) return;
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, ui::VbColor(bgr));
    // A list without a box to type in is painted as a button: it lights as
    // a button, and goes back to the buttons' own colour.
    if (auto* lista = qobject_cast<QComboBox*>(box); lista && !lista->isEditable())
        palette.setBrush(QPalette::Button, bgr == kColorNormal ? QApplication::palette(lista).button()
                                                               : QBrush(ui::VbColor(bgr)));
    box->setPalette(palette);
    // A list's own box keeps a palette of its own: it takes the colour too.
    if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit()) {
        QPalette caja = combo->lineEdit()->palette();
        caja.setColor(QPalette::Base, ui::VbColor(bgr));
        combo->lineEdit()->setPalette(caja);
    }
    // So does the page of a multi-line box, which paints its background.
    QAbstractScrollArea* area = qobject_cast<QPlainTextEdit*>(box);
    if (!area) area = qobject_cast<QTextEdit*>(box);
    if (area && area->viewport()) {
        QPalette pagina = area->viewport()->palette();
        pagina.setColor(QPalette::Base, ui::VbColor(bgr));
        area->viewport()->setPalette(pagina);
    }
}

// Copies the texts of row `from` into row `to`.
void CopyRow(ui::Grid& grid, int from, int to) {
    for (int c = 0; c < grid.Cols(); ++c) grid.SetTextMatrix(to, c, grid.TextMatrix(from, c));
}

void DeleteRow(ui::Grid& grid, long fila) {
    const int rows = grid.Rows();
    if (fila < 0 || fila >= rows) return;
    const int cols = grid.Cols();
    for (int r = int(fila); r < rows - 1; ++r) CopyRow(grid, r + 1, r);
    if (rows - 1 >= grid.FixedRows()) grid.SetRows(rows - 1);
    if (fila < rows - 1 && cols > 0) {
        grid.SetRow(rows - 2);
        grid.SetCol(cols - 1);
    }
}

bool InsertRow(ui::Grid& grid, long fila) {
    const int rows = grid.Rows();
    if (fila < 0 || fila > rows) return false;
    grid.SetRows(rows + 1);
    for (int r = rows; r > fila; --r) CopyRow(grid, r - 1, r);
    for (int c = 0; c < grid.Cols(); ++c) grid.SetTextMatrix(int(fila), c, QString());
    return true;
}

}  // namespace

// ---- Windows ----

QPoint CentredPosition(double scaleWidth, double scaleHeight, double panelHeight, double width, double height) {
    const double top = std::floor((scaleHeight - panelHeight - height) / 2);
    const double left = std::floor((scaleWidth - width) / 2);
    return QPoint(left < 0 ? 0 : int(left), top < 0 ? 0 : int(top));
}

void Centra_Formulario(ui::Form& form) {
    ui::Form* main = ui::MainForm();
    if (&form == main) return;
    if (!main || !main->IsLoaded() || !main->IsVisible()) {
        // No main window on screen yet (start-up dialogs, the design chooser
        // its loading asks): centre on the screen.
        form.CentreInMain();
        return;
    }
    form.Widget();
    double panel = 0;
    if (QWidget* picture2 = ui::HostPanel()) panel = ui::toTwips(picture2->height());
    QPoint pos = CentredPosition(ui::ScaleWidth(), ui::ScaleHeight(), panel, form.Width(), form.Height());
    // A dialog is placed on the screen: the same spot over the client area.
    if (form.Frame() && form.Frame()->isWindow()) {
        if (QMdiArea* area = ui::MdiArea()) {
            const QPoint origin = area->viewport()->mapToGlobal(QPoint(0, 0));
            pos += QPoint(ui::toTwips(origin.x()), ui::toTwips(origin.y()));
        }
    }
    form.Move(pos.x(), pos.y());
    // Should the window grow as it shows, it keeps this centre.
    if (form.Frame()) form.Frame()->setProperty("garvendoCentrada", true);
}

// ---- Grid rows ----

void Borra_Fila(ui::Grid& grid, long fila) { DeleteRow(grid, fila); }
void Borra_Fila_Grid(ui::Grid& grid, long fila) { DeleteRow(grid, fila); }
void Elimina_Fila_Grid(ui::Grid& grid, int fila) { DeleteRow(grid, fila); }

void Inserta_Fila(ui::Grid& grid, long fila) {
    if (!InsertRow(grid, fila)) return;
    grid.SetRow(int(fila));
    if (grid.Cols() > 0) grid.SetCol(grid.Cols() - 1);
}

void Inserta_Fila_Debajo(ui::Grid& grid, long fila) {
    if (InsertRow(grid, fila)) grid.SetRow(int(fila));
}

void Numera_Filas(ui::Grid& grid, long primera) {
    if (grid.Cols() == 0) return;
    grid.SetCol(0);
    for (long r = std::max(0L, primera); r < grid.Rows(); ++r)
        grid.SetTextMatrix(int(r), 0, QString::number(primera != 0 ? r : r + 1));
}

void Alinea_Columnas(ui::Grid& grid) {
    for (int c = 0; c < grid.Cols(); ++c) grid.SetColAlignment(c, ui::flexAlignLeftTop);
}

// ---- Lists and boxes ----

void Rellena_Lista_Nombres(const QString& fichero, const QString& tabla, QWidget* box) {
    auto* combo = qobject_cast<QComboBox*>(box);
    auto* list = qobject_cast<QListWidget*>(box);
    if (!combo && !list) return;
    db::Database base = db::Database::Open(Ruta_Fichero(fichero));
    if (!base.IsOpen()) return;
    db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT nombre FROM ") + tabla +
                                          QStringLiteral(" ORDER BY nombre"));
    if (rs.IsOpen()) {
        QStringList names;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QVariant name = rs.Field(QStringLiteral("nombre"));
            if (!name.isNull()) names << name.toString();
        }
        rs.Close();
        if (combo) {
            combo->clear();
            combo->addItems(names);
        } else {
            list->clear();
            list->addItems(names);
        }
    }
    base.Close();
}

void Selecciona_Elemento(QWidget* box, const QString& texto) {
    if (auto* combo = qobject_cast<QComboBox*>(box)) {
        for (int i = 0; i < combo->count(); ++i) {
            if (combo->itemText(i) == texto) {
                combo->setCurrentIndex(i);
                return;
            }
        }
    } else if (auto* list = qobject_cast<QListWidget*>(box)) {
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->text() == texto) {
                list->setCurrentRow(i);
                return;
            }
        }
    }
}

void Limita_Longitud(QWidget* box, int caracteres) {
    if (!box || caracteres <= 0) return;
    if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->setMaxLength(caracteres);
    else if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
        combo->lineEdit()->setMaxLength(caracteres);
}

bool Importe_Caja(QLineEdit* box, const QString& nombre, double& valor, bool vacioValido) {
    valor = 0;
    if (!box) return false;
    const Lectura_Importe lectura = Lee_Importe(box->text(), valor);
    if (lectura == Lectura_Importe::Valido || (lectura == Lectura_Importe::Vacio && vacioValido)) return true;
    valor = 0;
    ui::MsgBox(Aviso_Importe(lectura, nombre, box->text()), ui::vbExclamation, QStringLiteral("Atención"));
    if (box->isVisible()) box->setFocus();
    box->selectAll();
    return false;
}

QString Texto_Importe(double cantidad) {
    QString decimales;
    QString texto;
    if (monedas::Lee_Decimales(Moneda_Activa, false, decimales))
        texto = monedas::Formatea(cantidad, monedas::Decimales(decimales));
    else
        texto = monedas::Formatea(cantidad, 2);
    db::Err::Clear();
    return texto;
}

bool Formatea_Caja_Importe(QLineEdit* box) {
    if (!box) return false;
    double valor = 0;
    if (Lee_Importe(box->text(), valor) != Lectura_Importe::Valido) return false;
    const QString texto = Texto_Importe(valor);
    if (texto != box->text()) {
        // Written by the program: the figures show from their start.
        const bool modificada = box->isModified();
        box->setText(texto);
        box->setModified(modificada);
        box->setCursorPosition(0);
    }
    return true;
}

namespace {

class CajaImporteFiltro : public QObject {
public:
    explicit CajaImporteFiltro(QObject* owner) : QObject(owner) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusOut) Formatea_Caja_Importe(qobject_cast<QLineEdit*>(o));
        return false;
    }
};

}  // namespace

void Prepara_Caja_Importe(QLineEdit* box) {
    if (!box) return;
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->installEventFilter(new CajaImporteFiltro(box));
}

void Rechaza_Caja_Al_Salir(QLineEdit* box, QWidget* ventana, const QString& mensaje, std::function<bool()> sigue) {
    if (!box) return;
    const QPointer<QWidget> en(ventana);
    QTimer::singleShot(0, box, [box, en, mensaje, sigue = std::move(sigue)] {
        if (!en || box->hasFocus() || !sigue()) return;
        if (QWidget* foco = QApplication::focusWidget(); !foco || !en->isAncestorOf(foco)) return;
        ui::MsgBox(mensaje, ui::vbExclamation, QStringLiteral("Atención"));
        if (!en || !sigue()) return;
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
    });
}

void Escribe_Coma_Decimal(QLineEdit* box) {
    if (!box) return;
    QString rest = box->text();
    if (box->hasSelectedText()) rest.remove(box->selectionStart(), box->selectedText().size());
    box->insert(rest.contains(u'.') ? QStringLiteral(",") : QStringLiteral("."));
}

namespace {

// The one box lit: lighting another puts it back to white, and so does the
// focus leaving it for another control, so only the focused box is ever
// yellow (a box lit by the window's code while the focus went elsewhere, a
// window left for another one).
QPointer<QWidget>& ResalteEncendido() {
    static QPointer<QWidget> encendido;
    return encendido;
}

bool ResalteSigueFoco(QWidget* box, QWidget* foco) {
    return foco && (foco == box || box->isAncestorOf(foco));
}

void ResalteVigila() {
    static bool conectado = false;
    if (conectado || !qApp) return;
    conectado = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* ahora) {
        QWidget* box = ResalteEncendido();
        // The program losing the focus to another one keeps its boxes as they are.
        if (!box || !ahora || ResalteSigueFoco(box, ahora)) return;
        ResalteEncendido() = nullptr;
        SetBackColor(box, kColorNormal);
    });
}

}  // namespace

void Resalta_Control(QWidget* box) {
    if (!box) return;
    // A list or a grid shows its focus by its current row: lit whole it
    // would be one yellow square.
    if (qobject_cast<QAbstractItemView*>(box)) return;
    ResalteVigila();
    QWidget* antes = ResalteEncendido();
    if (antes && antes != box) SetBackColor(antes, kColorNormal);
    ResalteEncendido() = box;
    // Lit while the focus is elsewhere (the window's code lights a box
    // before giving it the focus): the focus coming to it keeps it lit, the
    // focus moving anywhere else puts it back.
    SetBackColor(box, kColorResalte);
    if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit()) combo->lineEdit()->selectAll();
    else if (auto* text = qobject_cast<QTextEdit*>(box)) text->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) plain->selectAll();
}

void Quita_Resalte(QWidget* box) {
    if (!box) return;
    if (ResalteEncendido() == box) ResalteEncendido() = nullptr;
    SetBackColor(box, kColorNormal);
}

// ---- Article caches ----

QString Codigo_Cache(const QString& codigo) {
    // Read without a copy: a code already as kept is shared, not copied.
    qsizetype n = std::min<qsizetype>(codigo.size(), 25);
    while (n > 0 && codigo.at(n - 1) == u' ') --n;
    return n == codigo.size() ? codigo : codigo.left(n);
}

namespace {

// The two lists as one reload reads them, ready to take the caches' place.
struct ListasArticulos {
    bool abierta = false;            // Ventas.mdb opened
    bool conceptosLeidos = false;    // the concepts read to the end
    QList<QString> conceptos{QString()};
    long numConceptos = 0;
    QList<QString> codigos{QString()};
    long numCodigos = 0;
};

// Reads both lists (any thread: nothing shared is touched).
ListasArticulos Lee_Articulos(const QString& ruta) {
    ListasArticulos l;
    db::Database base = db::Database::Open(ruta);
    if (!base.IsOpen()) {
        db::Err::Clear();
        return l;
    }
    l.abierta = true;
    // Each list read straight through in its order (only the column it
    // keeps: the sort carries nothing else).
    l.conceptosLeidos = base.ForEachRow(QStringLiteral("Select Concepto From Arts Order By Concepto"), {},
                                        [&l](const db::RowTexts& fila) {
                                            l.conceptos << fila.texts[0];
                                            ++l.numConceptos;
                                        });
    if (l.conceptosLeidos) {
        l.conceptos.squeeze();
        base.ForEachRow(QStringLiteral("Select CBarras From Arts Order By CBarras"), {}, [&l](const db::RowTexts& fila) {
            l.codigos << Codigo_Cache(fila.texts[0]);
            ++l.numCodigos;
        });
        l.codigos.squeeze();
    }
    base.Close();
    db::Err::Clear();
    return l;
}

// The lists take the caches' place as far as the reload got.
void Pon_Articulos(ListasArticulos&& l) {
    if (!l.abierta) return;
    Conceptos_Articulos = std::move(l.conceptos);
    Num_Articulos = l.numConceptos;
    if (!l.conceptosLeidos) return;
    Codigos_Barras = std::move(l.codigos);
    Num_Articulos = l.numCodigos;
}

Lectura_Aparte<ListasArticulos> g_articulosAparte;

}  // namespace

void Carga_Articulos() {
    // A newer reload makes a pending one worthless.
    g_articulosAparte.Descarta();
    Pon_Articulos(Lee_Articulos(Ruta_Fichero(QStringLiteral("Ventas.mdb"))));
}

void Carga_Articulos_Aparte() {
    const QString ruta = Ruta_Fichero(QStringLiteral("Ventas.mdb"));
    g_articulosAparte.Empieza([ruta] { return Lee_Articulos(ruta); });
}

void Espera_Articulos() {
    if (g_articulosAparte.Pendiente()) Pon_Articulos(g_articulosAparte.Toma());
}

// ---- Other questions ----

void Busca_Codigo_Postal(const QString& codigoPostal, QWidget* poblacion, QWidget* provincia) {
    db::Database base = db::Database::Open(Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (!base.IsOpen()) return;
    db::Recordset rs =
        base.OpenRecordset(QStringLiteral("SELECT * FROM Clientes WHERE CPostal = ?"), {codigoPostal});
    if (rs.IsOpen()) {
        if (!rs.Eof()) {
            auto text = [&rs](const QString& field) {
                const QVariant v = rs.Field(field);
                return v.isNull() ? QString() : v.toString();
            };
            if (poblacion && BoxText(poblacion).isEmpty())
                SetBoxText(poblacion, text(QStringLiteral("Población")));
            if (provincia && BoxText(provincia).isEmpty())
                SetBoxText(provincia, text(QStringLiteral("Provincia")));
        }
        rs.Close();
    }
    base.Close();
}

namespace {
class ResalteAlEnfocar : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* obj, QEvent* ev) override {
        auto* w = qobject_cast<QWidget*>(obj);
        if (w && ev->type() == QEvent::FocusIn) Resalta_Control(w);
        else if (w && ev->type() == QEvent::FocusOut) Quita_Resalte(w);
        return false;
    }
};
}  // namespace

QObject* Filtro_Resalte(QObject* owner) { return new ResalteAlEnfocar(owner); }

void Rellena_Unidades(QComboBox* lista, const QString& folder) {
    lista->clear();
    int current = 0, longest = -1;
    for (const QFileInfo& drive : QDir::drives()) {
        const QString root = drive.absoluteFilePath();
        if (folder.startsWith(root, Qt::CaseInsensitive) && root.size() > longest) {
            current = lista->count();
            longest = int(root.size());
        }
        lista->addItem(root);
    }
    lista->setCurrentIndex(current);
}

}  // namespace Basico
