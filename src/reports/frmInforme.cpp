/*
 * Takes a report window from its period boxes through its computation to its printout and export;
 * the derived window supplies what to compute and what to print. Ejecuta_Calculo checks the period
 * when asked, raises calculando_ and calls the derived Calcula, and printing is refused while that
 * flag is up. A computation may let events run through Cede, so the window can be closed and even
 * reopened in the middle of one. Unload therefore raises apertura_, and a run compares the number
 * it started with to tell whether the window is still its own. The period boxes exist from
 * Crea_Periodo until Unload sets them to null.
 */
#include "reports/frmInforme.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Exporta.h"
#include "common/Basico_Informes.h"
#include "common/Basico_ListadoBandas.h"
#include "common/MonedaActiva.h"
#include "common/frmCalendar.h"
#include "common/frmFileOpen.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Memoria.h"
// The printer choice still lives with the main window; this is the one
// place of the report windows that reaches it.
#include "platform/print/Eleccion.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

FrmInforme::FrmInforme(const QString& name, const Opciones& opciones)
    : ui::Form(name, true), opciones_(opciones) {}

// ------------------------------------------------------------------ dates

bool FrmInforme::Lee_Fecha(const QString& texto, QDate& fecha) {
    int y = 0, m = 0, d = 0;
    if (texto.trimmed().isEmpty() || !Basico::ParseDate(texto.trimmed(), y, m, d)) return false;
    // QDate has the last word on the calendar: should the parser let 31, 2 and 2024 through, the
    // date built here is invalid and the result is false. By then `fecha` has been overwritten, so
    // a caller must not use it after a false.
    fecha = QDate(y, m, d);
    return fecha.isValid();
}

QDate FrmInforme::Fecha_Campo(const QVariant& v) {
    QDate d = v.toDate();
    if (!d.isValid()) d = v.toDateTime().date();
    // Qt's own conversions have had their turn; on text they expect the year first, so
    // "05/03/2024" fails both and is read here as 5 March 2024. When this fails too, the invalid
    // date is the answer.
    if (!d.isValid()) {
        int a = 0, m = 0, dia = 0;
        if (Basico::ParseDate(v.toString(), a, m, dia)) d = QDate(a, m, dia);
    }
    return d;
}

QString FrmInforme::Titulo_Pagina(const QString& caption, bool conFecha) {
    QString t = QStringLiteral("Garvendo - ") + caption + QStringLiteral(" - ");
    if (conFecha) t += QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ");
    // The trailing space is needed because callers append the page number directly, giving "Pág.
    // 1".
    return t + QStringLiteral("Pág. ");
}

void FrmInforme::Crea_Periodo(QWidget* top, const QString& rotuloIni, int xIni, int y1, const QString& rotuloFin,
                              int xFin, int y2, int anchoRotulo) {
    // `edit` and `pick` are references to the members, so each call fills one box and its button.
    // Everything is measured from x: with x = 0 and a caption width of 1300, the box runs from
    // 1300 to 2700 and the button starts at 2740.
    auto crea = [&](const QString& rotulo, int x, int y, const QString& caja, const QString& boton,
                    QLineEdit*& edit, QPushButton*& pick) {
        auto* l = new QLabel(rotulo, top);
        ui::Place(l, x, y + 40, anchoRotulo, 285);
        edit = new QLineEdit(top);
        edit->setObjectName(caja);
        edit->setMaxLength(10);
        ui::Place(edit, x + anchoRotulo, y, 1400, 315);
        l->setBuddy(edit);
        pick = new QPushButton(QStringLiteral("..."), top);
        pick->setObjectName(boton);
        pick->setToolTip(QStringLiteral("Elegir la fecha en el calendario"));
        pick->setFocusPolicy(Qt::NoFocus);
        ui::Place(pick, x + anchoRotulo + 1440, y, 360, 315);
        // The click handler needs its own copy of the pointer, since the reference parameter ends
        // with this call.
        QLineEdit* e = edit;
        QObject::connect(pick, &QPushButton::clicked, top, [this, e] { Pide_Fecha(e); });
    };
    crea(rotuloIni, xIni, y1, QStringLiteral("txtFechaIni"), QStringLiteral("Picture6"), txtFechaIni, Picture6);
    crea(rotuloFin, xFin, y2, QStringLiteral("txtFechaFin"), QStringLiteral("Picture1"), txtFechaFin, Picture1);
    // Lit while focused, as every box that takes typing.
    QObject* filtro = Basico::Filtro_Resalte(top);
    txtFechaIni->installEventFilter(filtro);
    txtFechaFin->installEventFilter(filtro);
}

void FrmInforme::Pide_Fecha(QLineEdit* caja) {
    if (!caja) return;
    const QString f = frmCalendar().Devuelve_Fecha(caja->text());
    // The window may have been closed while the calendar was open, so the box is touched after
    // asking IsLoaded. An empty answer leaves its text as it was.
    if (IsLoaded() && !f.isEmpty()) caja->setText(f);
}

void FrmInforme::Periodo_Defecto() {
    // The clock is read once, so both boxes fall in the same month even around midnight. On
    // 05/03/2024 they get 01/03/2024 and 05/03/2024.
    const QDate hoy = QDate::currentDate();
    txtFechaIni->setText(QStringLiteral("01/") + hoy.toString(QStringLiteral("MM/yyyy")));
    txtFechaFin->setText(hoy.toString(QStringLiteral("dd/MM/yyyy")));
}

bool FrmInforme::Lee_Periodo(QDate& inicio, QDate& fin) const {
    // Reading stops at the first failure, so `fin` may be left unfilled; neither date is to be
    // used after a false. Null boxes count as no period.
    return txtFechaIni && txtFechaFin && Lee_Fecha(txtFechaIni->text(), inicio) && Lee_Fecha(txtFechaFin->text(), fin);
}

bool FrmInforme::Comprueba_Periodo() {
    const auto aviso = [](const char* texto) {
        ui::MsgBox(QString::fromUtf8(texto), ui::vbExclamation, QStringLiteral("Atención"));
    };
    QDate a, b;
    switch (opciones_.comprobacion) {
    case Opciones::SinComprobacion:
        return true;
    case Opciones::DosMensajes:
        // The emptiness test does not trim: a box holding just spaces passes it and gets the
        // second message, because Lee_Fecha does trim.
        if (txtFechaIni->text().isEmpty() || txtFechaFin->text().isEmpty()) aviso("Han de rellenarse las dos fechas.");
        else if (!Lee_Fecha(txtFechaIni->text(), a) || !Lee_Fecha(txtFechaFin->text(), b))
            aviso("Alguna de las fechas no es válida.");
        else return true;
        // Both failures of this variant end here. The message box may have outlasted the window,
        // hence the IsLoaded test before touching the box.
        if (IsLoaded()) txtFechaIni->setFocus();
        return false;
    case Opciones::TresMensajes:
        if (txtFechaIni->text().isEmpty() || txtFechaFin->text().isEmpty()) {
            aviso("Han de rellenarse las dos fechas.");
        } else if (!Lee_Fecha(txtFechaIni->text(), a)) {
            aviso("La fecha de inicio no es válida.");
        } else if (!Lee_Fecha(txtFechaFin->text(), b)) {
            aviso("La fecha de fin no es válida.");
            // This is the one failure that sends the focus to the end box, as the start date has
            // already been read correctly. The other two drop to the focus on the start box below.
            if (IsLoaded()) txtFechaFin->setFocus();
            return false;
        } else {
            return true;
        }
        if (IsLoaded()) txtFechaIni->setFocus();
        return false;
    }
    return true;
}

bool FrmInforme::Comprueba_Fechas() {
    QDate a, b;
    if (Lee_Periodo(a, b)) return true;
    if (IsLoaded()) txtFechaIni->setFocus();
    return false;
}

bool FrmInforme::Exige_Periodo_Valido() {
    QDate a, b;
    if (Lee_Periodo(a, b)) return true;
    ui::MsgBox(QStringLiteral("Alguna de las fechas no es válida."), ui::vbExclamation, QStringLiteral("Atención"));
    if (IsLoaded()) txtFechaIni->setFocus();
    return false;
}

// ------------------------------------------------------------------ amounts

FrmInforme::Formato_Importe::Formato_Importe(const QString& moneda, bool totales) {
    QString item;
    ok = monedas::Lee_Decimales(moneda, totales, item);
    if (ok) decimales = monedas::Decimales(item);
    // A failed read of the settings leaves its trace in `ok` alone; the shared error state is
    // cleared so that later database code does not find it.
    db::Err::Clear();
}

QString FrmInforme::Formato_Importe::operator()(double v) const {
    return ok ? monedas::Formatea(v, decimales) : QString();
}

QString FrmInforme::Numero_Moneda() {
    return Basico::Moneda_Activa == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
}

// ------------------------------------------------------------------ runs

void FrmInforme::Ejecuta_Calculo(bool comprueba) {
    if (calculando_ || !IsLoaded()) return;
    if (comprueba && !Comprueba_Periodo()) return;
    // The check may have shown a message, and the window may have been closed under it.
    if (!IsLoaded()) return;
    calculando_ = true;
    // Say the run starts in opening 1. Closing raises the number to 2 and lowers the flag, and a
    // reopened window may start its own run; when the old Calcula returns, 1 differs from 2 and
    // the new run's flag stays up.
    const quint64 apertura = apertura_;
    Calcula();
    // A close during the run has started a new opening: its flag is its own.
    if (apertura == apertura_) calculando_ = false;
}

bool FrmInforme::Cede() {
    const quint64 apertura = apertura_;
    QCoreApplication::processEvents();
    // IsLoaded alone would not do: a window closed and opened again during the events is loaded,
    // but its widgets are new ones.
    return IsLoaded() && apertura == apertura_;
}

void FrmInforme::Unload() {
    // What the computation read and dropped goes back once the window is gone.
    ui::Devuelve_Memoria_Al_Cerrar(Widget());
    // A derived Unload has to call this one; without the new number Cede would take a reopened
    // window for the one the computation began in.
    ++apertura_;
    calculando_ = false;
    txtFechaIni = txtFechaFin = nullptr;
    Picture6 = Picture1 = nullptr;
}

// ------------------------------------------------------------------ keys

bool FrmInforme::KeyPress(int key, Qt::KeyboardModifiers) {
    // The work is done on release, and KeyUp drops a key that was not armed here. Arming comes
    // first so that it holds for every branch below.
    ArmKey(key);
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && opciones_.manejadoresPeriodo && txtFechaIni && txtFechaIni->hasFocus()) {
        txtFechaFin->setFocus();
        return true;
    }
    if (enter) return opciones_.enter != Opciones::EnterNada;
    return key == Qt::Key_Escape || (key == Qt::Key_F6 && opciones_.f6Calcula);
}

bool FrmInforme::KeyUp(int key, Qt::KeyboardModifiers) {
    if (!ReleaseArmedKey(key)) return false;
    if (key == Qt::Key_Escape) {
        Close();
        return true;
    }
    if (key == Qt::Key_F6 && opciones_.f6Calcula) {
        // F6 skips the period check, so Calcula can meet empty or invalid dates.
        Ejecuta_Calculo(false);
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    switch (opciones_.enter) {
    case Opciones::EnterNada:
        return false;
    case Opciones::EnterCalcula:
        Ejecuta_Calculo(opciones_.comprobacion != Opciones::SinComprobacion);
        return true;
    case Opciones::EnterCalculaFocoInicio:
        // The check runs here and the computation is told not to repeat it, so a message appears
        // once. After a failure the focus stays where the check put it, which may be the end box.
        if (Comprueba_Periodo()) {
            Ejecuta_Calculo(false);
            if (IsLoaded()) txtFechaIni->setFocus();
        }
        return true;
    }
    return false;
}

// ------------------------------------------------------------------ printing

void FrmInforme::Imprime_Con_Marco(const std::function<void(int& pagina, const QString& titulo)>& cuerpo) {
    if (calculando_ || !IsLoaded()) return;
    if (opciones_.fijaImpresora) print::Fija_Impresora();
    print::PrinterObject& p = print::Printer();
    int pagina = 1;
    const QString titulo = Titulo_Pagina(Caption(), opciones_.fechaEnTitulo);
    // The page turns for the window's tables before anything is printed,
    // as every listing does: the title and the period stand with them.
    QList<const ui::Grid*> rejillas;
    // Visibility is asked relative to the window, so a grid hidden inside it does not influence
    // the page, nor does one with a single column.
    for (const ui::Grid* g : Widget()->findChildren<ui::Grid*>())
        if (g->isVisibleTo(Widget()) && g->Cols() > 1) rejillas << g;
    Basico::Empieza_Listado(rejillas, titulo + QString::number(pagina));
    cuerpo(pagina, titulo);
    if (!p.EndDoc()) {
        const QString error = p.ErrorText();
        ui::MsgBox(error.isEmpty() ? QStringLiteral("No se ha podido imprimir el informe.")
                                   : QStringLiteral("No se ha podido imprimir el informe: ") + error,
                   ui::vbExclamation, QStringLiteral("Atención"));
    }
}

void FrmInforme::Imprime_Derecha(const QString& texto) {
    print::PrinterObject& p = print::Printer();
    // Bold goes on before measuring, because the text width depends on the font. With a printable
    // width of 11000 and a text 2000 wide, printing starts at 8600 and ends at 10600.
    p.SetFontBold(true);
    p.SetCurrentX(p.ScaleWidth() - 400 - p.TextWidth(texto));
    p.Print(texto);
}

// ------------------------------------------------------------------ export

void FrmInforme::Exporta_Rejilla(ui::Grid& grid) {
    // A written workbook ends the export. What follows is the fallback, with the notice shown
    // before the file is asked for.
    if (Basico::Exporta_Excel(grid)) return;
    if (opciones_.avisoExportacion)
        ui::MsgBox(QStringLiteral("No se detecta instalado Excel, por lo que se procede a exportar en formato de "
                                  "texto separado por comas."),
                   ui::vbExclamation, QStringLiteral("Atención"));
    const QString fichero = frmFileOpen().Devuelve_Fichero(files::ProgramFolder());
    // A cancelled choice writes nothing; the chooser has said nothing either.
    if (fichero.isEmpty()) return;
    Basico::Exporta_Texto(QString(), grid, fichero);
}

// ------------------------------------------------------------------ placement

QPushButton* FrmInforme::Crea_Boton(QWidget* padre, const char* nombre, const char* texto, const char* ayuda, int x,
                                    int y, int ancho, int alto) {
    auto* b = new QPushButton(QString::fromUtf8(texto), padre);
    b->setObjectName(QString::fromUtf8(nombre));
    b->setToolTip(QString::fromUtf8(ayuda));
    ui::Place(b, x, y, ancho, alto);
    return b;
}

void FrmInforme::Llena_Area() {
    Widget();
    auto* sub = qobject_cast<QMdiSubWindow*>(Frame());
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area || area->viewport()->width() <= 0 || area->viewport()->height() <= 0) return;
    // The difference is what the frame adds around the content. Taking it from the viewport makes
    // the whole subwindow fit: 1000 pixels with a frame of 10 leave 990 for the content.
    const QSize marco = sub->size() - Widget()->size();
    const int ancho = ui::toTwips(area->viewport()->width() - marco.width());
    const int alto = ui::toTwips(area->viewport()->height() - marco.height());
    if (ancho > 0 && alto > 0) SetSize(ancho, alto);
    Move(0, 0);
}
