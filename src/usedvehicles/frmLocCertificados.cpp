/*
 * Searches the yearly certificate databases for a period, lists what it finds and acts on the row
 * picked. Searches run through Localizar: Load calls it with default dates, the button passes the
 * checks of Localiza_Comprobando first, and a deletion repeats it. The results are kept in the
 * grid alone, so Aceptar and Elimina_Certificado read plate, number and date back from its cells.
 * Busca_Datos_Vehiculo leaves the owner in cliente_, which must be read before the next lookup
 * overwrites it. Unload clears the widget pointers, and several methods test Grid or cmbEstado
 * before they work.
 */
#include "usedvehicles/frmLocCertificados.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_Informes.h"
#include "common/Basico_Localizador.h"
#include "common/Basico_Perfil.h"
#include "common/frmCalendar.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "usedvehicles/frmCertificado.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmLocCertificados, frmLocCertificados)

namespace frmloccertificados_cpp {

// Row colours of the result list. In both values the three bytes are equal, so the order of red
// and blue makes no difference.
constexpr int kBlancoLocCert = 0xFFFFFF;
constexpr int kGrisLocCert = 0xE0E0E0;

// A date box as "yyyymmdd"; "" when it holds no valid date.
QString FechaOrdenable(const QString& texto) {
    int a = 0, m = 0, d = 0;
    if (!Basico::ParseDate(texto.trimmed(), a, m, d)) return QString();
    // The zero padding gives every date eight characters, so comparing two of these strings as
    // text puts them in date order: 5 March 2024 becomes "20240305", which sorts before
    // "20241201".
    return QStringLiteral("%1%2%3").arg(a, 4, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0')).arg(d, 2, 10, QLatin1Char('0'));
}

// The focus moves after the message box call. foco may be null, as in the deletion messages, and
// then the focus is left alone.
void AvisoLocCert(const QString& texto, QWidget* foco) {
    ui::MsgBox(texto, ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Atención"));
    if (foco) foco->setFocus();
}

// Year 2024 gives the path of "2024.mdb". The search and the deletion both build the path here, so
// a listed certificate is deleted from the file it was read from.
QString YearFile(int ano) { return Basico::Ruta_Fichero(QString::number(ano) + QStringLiteral(".mdb")); }

}  // namespace frmloccertificados_cpp

using namespace frmloccertificados_cpp;

FrmLocCertificados::FrmLocCertificados() : ui::Form(QStringLiteral("frmLocCertificados"), true) {}

void FrmLocCertificados::Build(QWidget* top) {
    SetCaption(QStringLiteral("Localización de Certificados"));
    SetClientSize(8520, 6150);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    tahoma.setBold(true);
    QObject* resalte = Basico::Filtro_Resalte(top);
    // The label takes its box as an argument, so each box has to be created before its label.
    auto etiqueta = [&](const QString& texto, QWidget* caja, int l, int t, int w) {
        QLabel* lb = Basico::Etiqueta_Busqueda(top, texto, caja, tahoma);
        ui::Place(lb, l, t, w, 210);
    };
    auto boton = [&](const QString& nombre, const QString& texto, int l, int t, int w) {
        auto* b = new QPushButton(texto, top);
        b->setObjectName(nombre);
        b->setFont(tahoma);
        ui::Place(b, l, t, w, 495);
        return b;
    };
    txtNumero = Basico::Casilla_Busqueda(top, QStringLiteral("txtNumero"), resalte);
    txtNumero->setFont(tahoma);
    etiqueta(QStringLiteral("&Número:"), txtNumero, 120, 240, 900);
    ui::Place(txtNumero, 1080, 240, 1215, 360);
    cmbEstado = Basico::Combo_Busqueda(top, QStringLiteral("cmbEstado"), resalte);
    cmbEstado->setFont(tahoma);
    etiqueta(QStringLiteral("&Matrícula:"), cmbEstado, 120, 840, 950);
    ui::Place(cmbEstado, 1080, 840, 2295, 360);
    txtFechaIni = Basico::Casilla_Busqueda(top, QStringLiteral("txtFechaIni"), resalte);
    txtFechaIni->setFont(tahoma);
    etiqueta(QStringLiteral("Fecha Inicial:"), txtFechaIni, 5085, 270, 1260);
    ui::Place(txtFechaIni, 6360, 240, 1575, 360);
    auto* Picture6 = boton(QStringLiteral("Picture6"), QStringLiteral("..."), 7920, 270, 300);
    Picture6->setToolTip(QStringLiteral("Insertar Fecha"));
    // Without a focus policy the two calendar buttons stay out of the Tab order, and a click on
    // them does not take the focus from the box being edited.
    Picture6->setFocusPolicy(Qt::NoFocus);
    // boton gives each button a height of 495; this lowers the calendar button so that it fits
    // beside its date box.
    Picture6->setFixedHeight(ui::twips(315));
    txtFechaFin = Basico::Casilla_Busqueda(top, QStringLiteral("txtFechaFin"), resalte);
    txtFechaFin->setFont(tahoma);
    etiqueta(QStringLiteral("Fecha Final:"), txtFechaFin, 5085, 900, 1260);
    ui::Place(txtFechaFin, 6360, 840, 1575, 360);
    auto* Picture1 = boton(QStringLiteral("Picture1"), QStringLiteral("..."), 7920, 840, 300);
    Picture1->setToolTip(QStringLiteral("Insertar Fecha"));
    Picture1->setFocusPolicy(Qt::NoFocus);
    Picture1->setFixedHeight(ui::twips(315));
    Command1 = boton(QStringLiteral("Command1"), QStringLiteral("Localizar"), 3360, 1680, 1575);
    Grid = new ui::Grid(top);
    Grid->setObjectName(QStringLiteral("Grid"));
    QFont verdana(QStringLiteral("Verdana"));
    verdana.setPointSizeF(8.25);
    Grid->setFont(verdana);
    ui::Place(Grid, 120, 2280, 8175, 3015);
    Command10 = boton(QStringLiteral("Command10"), QStringLiteral("Eliminar"), 2640, 5520, 1455);
    Command2 = boton(QStringLiteral("Command2"), QStringLiteral("Consultar/Modificar"), 4200, 5520, 2415);
    Command3 = boton(QStringLiteral("Command3"), QStringLiteral("Cancelar"), 6720, 5520, 1575);

    // The connections use top as their context object, so Qt drops them when top is destroyed and
    // no lambda runs afterwards.
    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Localiza_Comprobando(); });
    QObject::connect(Command10, &QPushButton::clicked, top, [this] { Elimina(); });
    QObject::connect(Command2, &QPushButton::clicked, top, [this] { Aceptar(); });
    QObject::connect(Grid, &ui::Grid::DblClick, top, [this] { Aceptar(); });
    QObject::connect(Command3, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(Picture6, &QPushButton::clicked, top,
                     [this] { txtFechaIni->setText(frmCalendar().Devuelve_Fecha(txtFechaIni->text())); });
    QObject::connect(Picture1, &QPushButton::clicked, top,
                     [this] { txtFechaFin->setText(frmCalendar().Devuelve_Fecha(txtFechaFin->text())); });
}

// The default period runs from the first day of the current month to today: on 15 March 2024 the
// boxes hold 01/03/2024 and 15/03/2024. Both must be filled before Localizar, which reads them.
void FrmLocCertificados::Load() {
    const QDate hoy = QDate::currentDate();
    txtFechaIni->setText(QStringLiteral("01/") + hoy.toString(QStringLiteral("MM/yyyy")));
    txtFechaFin->setText(hoy.toString(QStringLiteral("dd/MM/yyyy")));
    Localizar();
}

void FrmLocCertificados::Activate() {
    Basico::Centra_Formulario(*this);
    Rellena_Matriculas();
}

// With these pointers null, a method that goes on after a message box can tell that the window was
// unloaded in the meantime.
void FrmLocCertificados::Unload() {
    txtNumero = txtFechaIni = txtFechaFin = nullptr;
    cmbEstado = nullptr;
    Grid = nullptr;
    Command1 = Command10 = Command2 = Command3 = nullptr;
}

void FrmLocCertificados::Entrar() {
    Show();
    if (QWidget* w = Widget()) w->activateWindow();
}

void FrmLocCertificados::Prepara_Grid() {
    Grid->Clear();
    Grid->SetCols(5);
    // One heading row and one empty row: SetRow(1) below needs a second row to stand on. Localizar
    // sets the final number of rows later.
    Grid->SetRows(2);
    Grid->SetFixedRows(1);
    Grid->SetFixedCols(1);
    static const int anchos[5] = {300, 800, 1500, 2600, 2600};
    static const char* const titulos[5] = {"", "Número", "Fecha", "Matricula", "Cliente"};
    for (int c = 0; c < 5; ++c) {
        Grid->SetColWidth(c, anchos[c]);
        Grid->SetTextMatrix(0, c, QString::fromUtf8(titulos[c]));
    }
    Grid->SetRow(1);
}

void FrmLocCertificados::Rellena_Matriculas() {
    if (!cmbEstado) return;
    // The typed text is kept and written back after the list is loaded, so a plate filter survives
    // each activation of the window.
    const QString escrita = cmbEstado->currentText();
    Basico::Carga_Lista(cmbEstado, Basico::Lista_Consulta(QStringLiteral("Aparatos.mdb"),
                                                          QStringLiteral("SELECT NSerie FROM Aparatos WHERE NSerie IS "
                                                                         "NOT NULL ORDER BY NSerie")));
    db::Err::Clear();
    cmbEstado->setEditText(escrita);
}

// The outputs and cliente_ are emptied first, so a plate that is not found never keeps the data of
// the vehicle before it. The error state is cleared on the way out; a caller cannot learn from
// db::Err why nothing came back.
void FrmLocCertificados::Busca_Datos_Vehiculo(db::Database& aparatos, const QString& matricula, QString& marca,
                                              QString& modelo) {
    marca.clear();
    modelo.clear();
    cliente_.clear();
    if (aparatos.IsOpen()) {
        db::Recordset rs = aparatos.OpenRecordset(
            QStringLiteral("SELECT Marca, Modelo, Cliente FROM Aparatos WHERE NSerie = ?"), {matricula});
        if (rs.IsOpen() && !rs.Eof()) {
            marca = rs.FieldText(QStringLiteral("Marca"));
            modelo = rs.FieldText(QStringLiteral("Modelo"));
            cliente_ = rs.FieldText(QStringLiteral("Cliente")).left(100);
        }
    }
    db::Err::Clear();
}

// Checks in order that both dates are filled, that both can be parsed and that the number, if
// given, has only digits; the first failure shows its message and stops. a, m and d are scratch
// variables here, as only the result of ParseDate counts.
void FrmLocCertificados::Localiza_Comprobando() {
    int a = 0, m = 0, d = 0;
    if (txtFechaIni->text().isEmpty() || txtFechaFin->text().isEmpty()) {
        AvisoLocCert(QStringLiteral("Han de rellenarse todas las fechas."), txtFechaIni);
        return;
    }
    if (!Basico::ParseDate(txtFechaIni->text().trimmed(), a, m, d) ||
        !Basico::ParseDate(txtFechaFin->text().trimmed(), a, m, d)) {
        AvisoLocCert(QStringLiteral("Alguna de las fechas no es válida."), txtFechaFin);
        return;
    }
    if (!txtNumero->text().isEmpty() && !Basico::Son_Digitos(txtNumero->text())) {
        AvisoLocCert(QStringLiteral("El número no es válido."), txtNumero);
        return;
    }
    Localizar();
}

void FrmLocCertificados::Localizar() {
    if (!Grid) return;
    ui::WaitCursor espera;
    Prepara_Grid();
    const QString desde = FechaOrdenable(txtFechaIni->text());
    const QString hasta = FechaOrdenable(txtFechaFin->text());
    // Load and Elimina reach this point without the checks of the button, so a date that cannot be
    // read is shown here, and the search below is skipped.
    for (QLineEdit* caja : {txtFechaIni, txtFechaFin})
        if (FechaOrdenable(caja->text()).isEmpty())
            ui::MsgBox(caja->text(), ui::vbOKOnly, QStringLiteral("Garvendo"));

    QList<QStringList> filas;
    const QString numero = txtNumero->text().trimmed();
    const QString matricula = cmbEstado->currentText();
    // A number box that holds no number lists nothing.
    const bool numeroValido = numero.isEmpty() || Basico::Son_Digitos(numero);
    if (!desde.isEmpty() && !hasta.isEmpty() && numeroValido) {
        // The condition 1 = 1 lets each filter be added with a plain AND. The values go into
        // params in the same order as their question marks, and that order must be kept when a
        // filter is added.
        QString sql = QStringLiteral("SELECT Numero, Fecha, Matricula FROM Certificados WHERE 1 = 1");
        QVariantList params;
        if (!numero.isEmpty()) {
            sql += QStringLiteral(" AND Numero = ?");
            params << numero.toLongLong();
        }
        if (!matricula.isEmpty()) {
            sql += QStringLiteral(" AND Matricula = ?");
            params << matricula;
        }
        sql += QStringLiteral(" ORDER BY Numero DESC");
        // Opened once for the whole search. If it cannot be opened, the certificates are still
        // listed, with an empty client.
        db::Database aparatos = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Aparatos.mdb")));
        db::Err::Clear();
        QHash<QString, QString> duenos;   // the owner of each plate, looked up once
        // Only the years of the period are visited: from 15/12/2023 to 10/01/2024 the loop opens
        // 2023 and 2024. If the first date is in a later year than the last, it does not run at
        // all. Rows come out year by year, and within a year by number from high to low.
        const int primero = desde.left(4).toInt(), ultimo = hasta.left(4).toInt();
        for (int ano = primero; ano <= ultimo; ++ano) {
            const QString fichero = YearFile(ano);
            if (!QFileInfo(fichero).isFile()) continue;
            db::Database base = db::Database::Open(fichero);
            // When the year's file cannot be opened, the empty recordset ends the loop below at
            // once and the search goes on with the next year.
            db::Recordset rs = base.IsOpen() ? base.OpenRecordset(sql, params) : db::Recordset();
            for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
                // The period is checked here and not in the SQL. A row with a null or unreadable
                // date is left out, and both ends of the period are included.
                if (rs.FieldIsNull(1)) continue;
                const QString fecha = FechaOrdenable(rs.FieldText(1));
                if (fecha.isEmpty() || fecha < desde || fecha > hasta) continue;
                const QString placa = rs.FieldText(2);
                // The key is in upper case, so "1234abc" and "1234ABC" share one lookup. An owner
                // not found is stored too, as an empty text, and is not looked up again.
                auto it = duenos.find(placa.toUpper());
                if (it == duenos.end()) {
                    QString marca, modelo;
                    Busca_Datos_Vehiculo(aparatos, placa, marca, modelo);
                    it = duenos.insert(placa.toUpper(), cliente_);
                }
                cliente_ = it.value();
                filas.append({rs.FieldIsNull(0) ? QString() : rs.FieldText(0), Basico::Formatea_Fecha(fecha), placa,
                              cliente_});
            }
            db::Err::Clear();
        }
    }
    // One empty row always closes the list; the rows white and grey by turns.
    Grid->SetRedraw(false);
    // Two more than the certificates, for the heading and the closing row. With three certificates
    // there are five rows: 0 is the heading, 1 to 3 take filas 0 to 2, and 4 stays empty.
    Grid->SetRows(static_cast<int>(filas.size()) + 2);
    for (int r = 1; r < Grid->Rows(); ++r) {
        const QStringList textos = r <= filas.size() ? filas.at(r - 1) : QStringList{QString(), QString(), QString(), QString()};
        Grid->SetRowTexts(r, textos, 1, r % 2 == 1 ? kBlancoLocCert : kGrisLocCert);
    }
    Grid->SetRedraw(true);
    // The current row becomes the empty one at the end, so no certificate is selected until the
    // user moves to one.
    Grid->SetRow(Grid->Rows() - 1);
}

// Looks the vehicle up again by the plate in column 3, because the grid holds neither make nor
// model. On the empty closing row the plate is blank.
void FrmLocCertificados::Aceptar() {
    if (!Grid) return;
    const QString matricula = Grid->TextMatrix(Grid->Row(), 3);
    QString marca, modelo;
    db::Database aparatos = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Aparatos.mdb")));
    Busca_Datos_Vehiculo(aparatos, matricula, marca, modelo);
    aparatos.Close();
    FrmCertificado& cert = frmCertificado();
    cert.Widget();
    cert.txtmarca->setText(marca);
    cert.txtmodelo->setText(modelo);
    cert.txtVariableM1->setText(cliente_);
    cert.txtmatricula->setText(matricula);
    cert.Show();
    if (QWidget* w = cert.Widget()) w->activateWindow();
}

// The search is repeated whether or not something was deleted. Grid is tested after the deletion
// because its message boxes may outlast the window.
void FrmLocCertificados::Elimina() {
    Elimina_Certificado();
    if (!Grid) return;
    Localizar();
}

// Returns true only if the DELETE could be executed. A refusal, a row without number or readable
// date, or a lack of permission returns false before the database is opened.
bool FrmLocCertificados::Elimina_Certificado() {
    if (!Grid) return false;
    const int r = Grid->Row();
    const QString numero = Grid->TextMatrix(r, 1);
    const QString fecha = Grid->TextMatrix(r, 2);
    const QString matricula = Grid->TextMatrix(r, 3);
    if (ui::AskBeforeDestroying(QStringLiteral("¿Está seguro de eliminar el  certificado   número: ? ") + numero,
                   ui::vbYesNo | ui::vbQuestion, QStringLiteral("Atención")) != ui::vbYes)
        return false;
    const QString ordenable = FechaOrdenable(fecha);
    if (numero.isEmpty() || ordenable.isEmpty()) return false;
    if (!Basico::Tiene_Permiso(6)) {
        AvisoLocCert(QStringLiteral("El técnico actual no tiene permiso para eliminar certificados."), nullptr);
        return false;
    }
    // Only the certificate of that row: its number and its plate, in the
    // year's database it was listed from.
    db::Database base = db::Database::Open(YearFile(ordenable.left(4).toInt()));
    // A null plate and an empty one look the same in the grid. With an empty cell the second part
    // of the condition also matches a null plate; with a plate in the cell only the first part can
    // match. That is why matricula is passed twice.
    const bool ok = base.IsOpen() &&
                    base.Execute(QStringLiteral("DELETE FROM Certificados WHERE Numero = ? AND "
                                                    "(Matricula = ? OR (Matricula IS NULL AND ? = ''))"),
                                 {numero.toLongLong(), matricula, matricula});
    // The description has to be read before Err::Clear, which follows.
    if (!ok)
        AvisoLocCert(QStringLiteral("No se ha podido eliminar el certificado: ") + db::Err::Description(), nullptr);
    db::Err::Clear();
    return ok;
}

bool FrmLocCertificados::KeyPress(int key, Qt::KeyboardModifiers) {
    return EscPress(key);
}

bool FrmLocCertificados::KeyUp(int key, Qt::KeyboardModifiers) {
    return EscCloses(key);
}
