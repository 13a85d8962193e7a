/*
 * Lists the mail queue in a grid, unsent messages first and then those sent between two dates, and
 * lets the user read, resend, print or export them. Localiza_EMails is the one place that fills
 * the rows; the other methods take the current row and find its message by the ID in hidden column
 * 4. After a resend, a timer runs Vigila_EMail, which compares the message's stored state with the
 * last one seen and repeats the search when it changed. Build has to run before the grid and boxes
 * are used, hence the calls to Widget().
 */
#include "utilities/frmLocEMails.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/Basico_ListadoBandas.h"
#include "common/Basico_Localizador.h"
#include "common/frmCalendar.h"
#include "data/PuestaAlDia.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/print/Eleccion.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Host.h"
#include "utilities/frmEmail.h"

#include <QDate>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

GARVENDO_FORM_IMPL(FrmLocEMails, frmLocEMails)

namespace frmlocemails_impl {

// Day and month may have one or two digits, so "5/3/2024" and "05/03/2024" are the same day.
// Anything else, an empty box included, gives an invalid date, which the callers test with
// isValid().
QDate Lee_Fecha(const QString& texto) { return QDate::fromString(texto.trimmed(), QStringLiteral("d/M/yyyy")); }

}  // namespace frmlocemails_impl

namespace lem = frmlocemails_impl;

FrmLocEMails::FrmLocEMails() : Localizador(QStringLiteral("frmLocEMails"), true) { Acepta_Con_F6(false); }

void FrmLocEMails::Build(QWidget* top) {
    Empieza(top, QStringLiteral("Historial de e-mails enviados"));
    Pinta_Fondo(0xFFC0C0);
    const QFont letra = Letra_Datos();

    auto fecha = [&](const char* nombre, int l, int t) {
        auto* e = Casilla_Filtro(QString::fromLatin1(nombre), l, t, 1575, 360);
        e->setMaxLength(10);   // in the dialog font, as their captions
        QPalette p = e->palette();
        p.setColor(QPalette::Text, ui::VbColor(0xFF0000));
        e->setPalette(p);
        return e;
    };
    auto calendario = [top](const char* nombre, int l, int t) {
        auto* b = new QPushButton(QStringLiteral("..."), top);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setToolTip(QStringLiteral("Insertar Fecha"));
        // Without focus of its own, the button leaves the cursor in the date box when clicked.
        b->setFocusPolicy(Qt::NoFocus);
        ui::Place(b, l, t, 300, 315);
        return b;
    };
    auto etiqueta = [&](const char* nombre, const QString& texto, QWidget* buddy, int l, int t, int w) {
        Rotulo(texto, buddy, l, t, w + 200, 240)->setObjectName(QString::fromLatin1(nombre));
    };
    txtFechaIni = fecha("txtFechaIni", 4080, 120);
    txtFechaFin = fecha("txtFechaFin", 7440, 150);
    auto* Picture6 = calendario("Picture6", 5640, 150);
    auto* Picture3 = calendario("Picture3", 9000, 180);
    etiqueta("Label2", QStringLiteral("Fecha Inicial:"), txtFechaIni, 2760, 180, 1155);
    etiqueta("Label3", QStringLiteral("Fecha Final:"), txtFechaFin, 6240, 180, 1035);

    // The dates on one row, each picker button as high as its box and
    // against it; the grid starts below the row.
    const int alto = txtFechaIni->sizeHint().height();
    // The tops given above (120, 150, 180) do not last: boxes, buttons and captions are all moved
    // to this row, and only their lefts and widths are kept.
    const int fila = ui::twips(120);
    for (QLineEdit* caja : {txtFechaIni, txtFechaFin}) caja->setGeometry(caja->x(), fila, caja->width(), alto);
    for (auto [boton, caja] : {std::pair<QWidget*, QLineEdit*>{Picture6, txtFechaIni}, {Picture3, txtFechaFin}})
        boton->setGeometry(caja->x() + caja->width(), fila, boton->width(), alto);
    for (const char* nombre : {"Label2", "Label3"})
        if (auto* l = Ctl<QLabel>(QString::fromLatin1(nombre)))
            l->setGeometry(l->x(), fila + (alto - l->height()) / 2, l->width(), l->height());

    // The grid selects cell by cell.
    Crea_Grid(120, 1200, 12975, 4935, false);
    grid_->setFont(letra);
    // This replaces the top of 1200 given to Crea_Grid. Coloca reads the grid's top back from the
    // widget, so it must be final before Coloca is called.
    grid_->move(grid_->x(), fila + alto + ui::twips(150));

    // The button bar across the foot of the window, its buttons in the
    // locators' font from its left end and "Salir" at its right end.
    Picture1 = new QWidget(top);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    ui::Place(Picture1, 0, 6945 - 650, 13230, 650);
    auto boton = [this](const char* nombre, const QString& texto, int l) {
        // The buttons are children of the bar, and Coloca looks for "Command3" there by its object
        // name; renaming it or giving it another parent would leave it where it was when the
        // window is resized.
        auto* b = Boton(QString::fromLatin1(nombre), texto, l, 70, Picture1);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    auto* Command1 = boton("Command1", QStringLiteral("Localizar"), 60);
    // A message that has not gone (one the server refused for good
    // included) is sent again.
    auto* cmdReenviar = boton("cmdReenviar", QStringLiteral("Reenviar"), 1860);
    auto* Command26 = boton("Command26", QStringLiteral("Imprimir"), 3660);
    auto* Command6 = boton("Command6", QStringLiteral("Exportar"), 5460);
    auto* command2 = boton("command2", QStringLiteral("Consultar"), 7260);
    auto* Command3 = boton("Command3", QStringLiteral("Salir (Esc)"), 13230 - 1650);
    cmdReenviar->setToolTip(QStringLiteral("Volver a enviar el e-mail que no se ha enviado"));
    QObject::connect(cmdReenviar, &QPushButton::clicked, top, [this] { Reenvia_EMail(); });

    QObject::connect(Command1, &QPushButton::clicked, top, [this] {
        if (Valida_Fechas()) Localiza_EMails();
    });
    QObject::connect(command2, &QPushButton::clicked, top, [this] { Consulta_Si_Fila(); });
    QObject::connect(grid_, &ui::Grid::DblClick, top, [this] { Consulta_Si_Fila(); });
    QObject::connect(Command3, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(Picture6, &QPushButton::clicked, top,
                     [this] { txtFechaIni->setText(frmCalendar().Devuelve_Fecha(txtFechaIni->text())); });
    QObject::connect(Picture3, &QPushButton::clicked, top,
                     [this] { txtFechaFin->setText(frmCalendar().Devuelve_Fecha(txtFechaFin->text())); });
    // The list prints and exports as the other lists do.
    QObject::connect(Command26, &QPushButton::clicked, top, [this] {
        // The current row is noted before printing and put back afterwards, provided it is still a
        // message row and not the header.
        const int fila = grid_->Row();
        print::Fija_Impresora();
        print::PrinterObject& p = print::Printer();
        Basico::Imprime_Grid_Titulado(*grid_, Caption());
        if (fila > 0 && fila < grid_->Rows()) grid_->SetRow(fila);
        // A job that ends badly without an error text is passed over in silence.
        if (!p.EndDoc() && !p.ErrorText().isEmpty())
            ui::MsgBox(p.ErrorText(), ui::vbExclamation, QStringLiteral("Atención"));
    });
    QObject::connect(Command6, &QPushButton::clicked, top, [this] { Exporta(); });
    // The message sent again is looked at every second while it waits.
    vigia_ = new QTimer(top);
    // Only Reenvia_EMail starts the timer; Vigila_EMail stops it by itself.
    vigia_->setInterval(1000);
    QObject::connect(vigia_, &QTimer::timeout, top, [this] { Vigila_EMail(); });
    SetClientSize(13230, 6945);
    Coloca(13230, 6945);
}

// Both measures are those of the client area, in twips. With 13230 by 6945 the bar starts at 6945
// - 650 = 6295, and a grid whose top is at 600 gets 6945 - 650 - 60 - 600 = 5635 of height. The
// floor of 600 keeps a very low window from giving the grid a negative height.
void FrmLocEMails::Coloca(int ancho, int alto) {
    // The bar at the foot and across, "Salir" at its right end; the grid
    // across and down to the bar, as in the other locators.
    ui::Place(Picture1, 0, alto - 650, ancho, 650);
    // 1650 is the button's width of 1590 plus a margin of 60, the same margin the first button has
    // on the left.
    if (auto* salir = Picture1->findChild<QPushButton*>(QStringLiteral("Command3")))
        ui::Place(salir, ancho - 1650, 70, 1590, 510);
    const int arriba = ui::toTwips(grid_->y());
    ui::Place(grid_, 120, arriba, ancho - 240, std::max(600, alto - 650 - 60 - arriba));
}

void FrmLocEMails::Enter_Suelta() {
    if (Valida_Fechas()) Localiza_EMails();
}

void FrmLocEMails::Entrar() {
    Widget();
    if (!IsLoaded()) return;
    SetClientSize(13230, 6945);
    Basico::Centra_Formulario(*this);
    // Four fifths of the main window's height, the bar at the foot and the
    // grid down to it.
    const int alto = static_cast<int>(ui::ScaleHeight() * 4 / 5);
    // With no height to go by, the size set above stays.
    if (alto > 0) {
        // SetSize takes the outer height and Coloca the inner one, so the frame is measured and
        // taken off: an outer 9000 with a frame of 500 lays out 8500.
        const int borde = Height() - ui::toTwips(Widget()->height());
        SetSize(Width(), alto);
        Coloca(ui::toTwips(Widget()->width()), std::max(3000, alto - std::max(0, borde)));
    }
    // The columns are shares of the grid's width, so this has to follow Coloca.
    Prepara_Grid();
    const QDate hoy = QDate::currentDate();
    // The period is the last month up to today. A day the earlier month lacks becomes its last
    // one: from 31 March it starts on 28 or 29 February. The boxes are filled before the search,
    // which reads its dates from them.
    txtFechaIni->setText(hoy.addMonths(-1).toString(QStringLiteral("dd/MM/yyyy")));
    txtFechaFin->setText(hoy.toString(QStringLiteral("dd/MM/yyyy")));
    Localiza_EMails();
    Show();
}

void FrmLocEMails::Prepara_Grid() {
    // Besides the recipient, subject and date, what the last try of a message gave.
    const int w = ui::toTwips(grid_->width()) - 600;
    grid_->SetRows(1);
    grid_->SetCols(7);
    grid_->SetFixedRows(1);
    grid_->SetFixedCols(1);
    grid_->SetColWidth(0, 300);
    grid_->SetColWidth(1, w * 2 / 9);
    grid_->SetColWidth(2, w * 2 / 9);
    grid_->SetColWidth(3, w / 9);
    // Zero width hides the message ID, which resending, reading and following a message depend on.
    grid_->SetColWidth(4, 0);
    grid_->SetColWidth(5, 1000);
    // The last column takes what the others leave, so rounding is not lost. With w = 9000 the
    // widths are 2000, 2000, 1000, 0, 1000 and 3000, which add up to 9000 again.
    grid_->SetColWidth(6, w - 2 * (w * 2 / 9) - w / 9 - 1000);
    grid_->SetRowTexts(0, {QString(), QStringLiteral("Destinatario"), QStringLiteral("Asunto"), QStringLiteral("Fecha"),
                           QString(), QStringLiteral("Intentos"), QStringLiteral("Último motivo")});
}

bool FrmLocEMails::Valida_Fechas() {
    Widget();
    // It returns false so that each check can warn, move the focus and leave in one statement.
    auto aviso = [](const QString& t, QLineEdit* e) {
        ui::MsgBox(t, ui::vbExclamation, QStringLiteral("Atención"));
        e->setFocus();
        return false;
    };
    if (txtFechaIni->text().isEmpty()) return aviso(QStringLiteral("Es necesaria la fecha inicial."), txtFechaIni);
    if (!lem::Lee_Fecha(txtFechaIni->text()).isValid())
        return aviso(QStringLiteral("La fecha inicial no es válida."), txtFechaIni);
    if (!lem::Lee_Fecha(txtFechaFin->text()).isValid())
        return aviso(QStringLiteral("La fecha final no es válida."), txtFechaFin);
    return true;
}

// Runs two queries, gathers their rows in memory and only then fills the grid. When the file is
// missing or the second query fails it leaves quietly, with the header alone.
void FrmLocEMails::Localiza_EMails() {
    Widget();
    ui::WaitCursor espera;
    db::Err::Clear();
    // Emptied before the first exit, so a search that fails does not leave the rows of the one
    // before.
    grid_->SetRows(1);
    const QString ruta = Basico::Ruta_Fichero(QStringLiteral("EMails.mdb"));
    if (!files::Exists(ruta)) return;
    // A queue of an earlier version gets the columns of the tries first.
    CatchUpSideFile(files::FindExisting(ruta));
    db::Err::Clear();
    db::Database base = db::Database::Open(files::FindExisting(ruta));
    const QString ini = lem::Lee_Fecha(txtFechaIni->text()).toString(QStringLiteral("yyyyMMdd"));
    const QString fin = lem::Lee_Fecha(txtFechaFin->text()).toString(QStringLiteral("yyyyMMdd"));
    // The messages that have not gone come first, whatever the period (the
    // newest first, with why they did not go), then those sent in the period.
    db::Recordset pendientes = base.OpenRecordset(
        QStringLiteral("SELECT ID, Destinatario, Asunto, FEnvio, Intentos, Motivo, Retenido FROM EMails "
                       "WHERE FEnvio = '0' OR FEnvio LIKE 'P*' OR FEnvio LIKE 'F*' OR FEnvio LIKE 'D*' "
                       "ORDER BY ID DESC"));
    // The first query needs the columns of the tries. If it fails, the second is built without
    // them, so the sent messages can still be listed, with those cells blank.
    const bool conEstado = pendientes.IsOpen() && !db::Err::Failed();
    if (!conEstado) pendientes.Close();
    // The failure of the first query must not be taken for one of the second in the test below.
    db::Err::Clear();
    // FEnvio is compared as text: "0" sorts below a bound that starts with a year, and the letters
    // P, F and D sort above it, so no message comes out of both queries.
    db::Recordset rs = base.OpenRecordset(
        QStringLiteral("SELECT ID, Destinatario, Asunto, FEnvio") +
            (conEstado ? QStringLiteral(", Intentos, Motivo, Retenido") : QString()) +
            QStringLiteral(" FROM EMails WHERE FEnvio >= ? AND FEnvio <= ? ORDER BY FEnvio DESC"),
        {ini + QStringLiteral("0000"), fin + QStringLiteral("0000")});
    if (!base.IsOpen() || !rs.IsOpen() || db::Err::Failed()) {
        pendientes.Close();
        rs.Close();
        base.Close();
        db::Err::Clear();
        return;
    }
    // Each address is looked up once per search, with the master database
    // open for the whole search: the client's name, else the supplier's,
    // else the address itself.
    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    QHash<QString, QString> nombres;
    auto nombre_de = [&](const QString& direccion) {
        auto it = nombres.constFind(direccion);
        if (it != nombres.constEnd()) return it.value();
        QString nombre;
        // If the master database cannot be opened, the list is still made, with addresses in place
        // of names.
        if (ventas.IsOpen() && !direccion.isEmpty()) {
            nombre = ventas.Scalar(QStringLiteral("SELECT Nombre FROM Clientes WHERE EMail = ? LIMIT 1"), {direccion})
                         .toString();
            if (nombre.isEmpty())
                nombre = ventas
                             .Scalar(QStringLiteral("SELECT Proveedor FROM Proveedores WHERE EMail = ? LIMIT 1"),
                                     {direccion})
                             .toString();
            db::Err::Clear();
        }
        if (nombre.isEmpty()) nombre = direccion;
        // Addresses without a name are kept too, as themselves, so fifty messages to an unknown
        // address cost two lookups and not a hundred.
        nombres.insert(direccion, nombre);
        return nombre;
    };
    struct Fila {
        QStringList textos;   // columns 1 to 6
        bool retenido = false;
    };
    // Painting is held until SetRedraw(true) at the end; a return added in between would have to
    // restore it.
    grid_->SetRedraw(false);
    QList<Fila> filas;
    // Both queries go through this reader, so their columns must stay in the same order: ID,
    // recipient, subject, FEnvio and then the three of the tries. A recordset that is not open
    // adds nothing.
    auto lee = [&](db::Recordset& r, bool enviado) {
        for (; r.IsOpen() && !r.Eof(); r.MoveNext()) {
            Fila f;
            const QString estado = r.FieldText(3);
            const bool dudoso = estado.startsWith(u'D');
            const bool retenido = dudoso || (conEstado && r.Field(6).toInt() != 0);
            // The order of the tests matters: a doubtful message also counts as held, so it is
            // tested before "Rechazado". FEnvio "0" gives "Rechazado" when Retenido is set and "No
            // enviado" when it is not; for a sent one, the first eight characters are the date.
            // Reenvia_EMail compares the cell with "¿Enviado?", so that text must be the same in
            // both places.
            const QString fecha = enviado ? Basico::Formatea_Fecha(estado.left(8))
                                  : dudoso ? QStringLiteral("¿Enviado?")
                                  : estado.startsWith(u'P') || estado.startsWith(u'F') ? QStringLiteral("Enviándose")
                                  : retenido ? QStringLiteral("Rechazado")
                                             : QStringLiteral("No enviado");
            const qint64 intentos = conEstado ? r.FieldLong(4) : 0;
            // The texts follow the grid's columns from 1 on, with the ID fourth. The reason is put
            // on one line, as a cell shows it, and zero tries stay blank.
            f.textos = {nombre_de(r.FieldText(1)), r.FieldText(2), fecha, QString::number(r.FieldLong(0)),
                        intentos > 0 ? QString::number(intentos) : QString(),
                        conEstado ? r.FieldText(5).simplified() : QString()};
            f.retenido = retenido;
            filas.append(f);
        }
        r.Close();
    };
    lee(pendientes, false);
    lee(rs, true);
    // The texts are already copied into filas, so neither database stays open while the grid is
    // filled.
    base.Close();
    ventas.Close();
    db::Err::Clear();
    grid_->SetRows(1 + int(filas.size()));
    for (int i = 0; i < filas.size(); ++i) {
        // Row 0 is the header, so message i goes to row i + 1. Odd and even rows alternate in
        // colour unless the message is held.
        const int r = i + 1;
        const QStringList& t = filas[i].textos;
        // A message held after a refusal for good stands out.
        const unsigned fondo = filas[i].retenido ? 0xC0C0FF : (r % 2 ? 0xFFFFFF : 0xE0E0E0);
        // Columns 1 to 6, the hidden ID in 4 among them.
        grid_->SetRowTexts(r, t, 1, fondo);
    }
    // The last message becomes the current row: with three of them, row 3.
    if (!filas.isEmpty()) grid_->SetRow(int(filas.size()));
    grid_->SetRedraw(true);
}

void FrmLocEMails::Reenvia_EMail() {
    Widget();
    const int r = grid_->Row();
    if (r <= 0 || r >= grid_->Rows()) return;
    // One the server may have delivered goes again only when the user says so.
    if (grid_->TextMatrix(r, 3) == QStringLiteral("¿Enviado?") &&
        ui::MsgBox(QStringLiteral("Puede que este e-mail ya haya llegado: el servidor lo recibió entero pero no "
                                  "confirmó que lo aceptara.\n\n¿Enviarlo de nuevo?"),
                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, QStringLiteral("Atención")) != ui::vbYes)
        return;
    // Taken before the search is repeated, since the rows move and r may then point at another
    // message.
    const qint64 id = grid_->TextMatrix(r, 4).toLongLong();
    if (frmEmail().Vuelve_A_Enviar(id)) {
        Localiza_EMails();
        Situa_EMail(id);
        // Followed while the sender has it: a message it sends goes within
        // its final wait of ten minutes.
        vigilado_ = id;
        // An empty state tells Vigila_EMail that this is its first look: it notes the state
        // without making the list again, which has just been done.
        estadoVigilado_.clear();
        // 900000 ms, fifteen minutes: the ten of the final wait and five to spare.
        hastaVigilado_ = QDeadlineTimer(15 * 60 * 1000);
        Vigila_EMail();
        // The look just taken may already have ended the watch, leaving vigilado_ at -1; then the
        // timer is not needed.
        if (vigilado_ >= 0 && vigia_) vigia_->start();
        return;
    }
    ui::MsgBox(QStringLiteral("Sólo se puede volver a enviar un e-mail que aún no se ha enviado."), ui::vbExclamation,
               QStringLiteral("Atención"));
}

bool FrmLocEMails::Situa_EMail(qint64 id) {
    // An empty cell converts to 0, so it is ruled out expressly; otherwise it would pass for a
    // message with ID 0.
    for (int r = 1; r < grid_->Rows(); ++r)
        if (grid_->TextMatrix(r, 4).toLongLong() == id && !grid_->TextMatrix(r, 4).isEmpty()) {
            grid_->SetRow(r);
            return true;
        }
    return false;
}

// Takes one look at the followed message. A change in any of four fields makes the list again, and
// the watch ends when the message is no longer waiting or under way, or when its time is up.
void FrmLocEMails::Vigila_EMail() {
    if (!IsLoaded() || vigilado_ < 0) {
        if (vigia_) vigia_->stop();
        return;
    }
    // One row read by its key: the message's state, its tries and reason.
    QString estado;
    bool pendiente = false;
    const QString ruta = Basico::Ruta_Fichero(QStringLiteral("EMails.mdb"));
    if (files::Exists(ruta)) {
        db::Database base = db::Database::Open(files::FindExisting(ruta));
        db::Recordset rs = base.OpenRecordset(
            QStringLiteral("SELECT FEnvio, Intentos, Motivo, Retenido FROM EMails WHERE ID = ?"), {vigilado_});
        if (rs.IsOpen() && !rs.Eof()) {
            const QString fenvio = rs.FieldText(0);
            // The separators keep this from being empty for a row that was found, so an empty
            // state means that there is no such row or it could not be read.
            estado = fenvio + u'|' + rs.FieldText(1) + u'|' + rs.FieldText(2) + u'|' + rs.FieldText(3);
            // A message held after a refusal, or one whose delivery is in doubt (D), is no longer
            // pending: nothing more happens to it until the user acts.
            pendiente = (fenvio == QLatin1String("0") || fenvio.startsWith(u'P') || fenvio.startsWith(u'F')) &&
                        rs.Field(3).toInt() == 0;
        }
        rs.Close();
        base.Close();
    }
    db::Err::Clear();
    const bool primera = estadoVigilado_.isEmpty();
    // The list is made again from the period's boxes: not while they hold
    // a date being typed.
    const bool periodo = lem::Lee_Fecha(txtFechaIni->text()).isValid() && lem::Lee_Fecha(txtFechaFin->text()).isValid();
    // The new state is not stored here, so the next look finds the same difference and makes the
    // list as soon as both dates are valid again.
    if (!primera && estado != estadoVigilado_ && !periodo) return;
    if (!primera && estado != estadoVigilado_) {
        const int fila = grid_->Row();
        // The row is remembered by its ID, because a message that has gone moves from the first
        // part of the list to the second. -1 stands for no message row.
        const qint64 actual = fila > 0 && fila < grid_->Rows() ? grid_->TextMatrix(fila, 4).toLongLong() : -1;
        Localiza_EMails();
        // The clerk's row stays current; the one followed when it was.
        if (actual < 0 || !Situa_EMail(actual)) Situa_EMail(vigilado_);
    }
    estadoVigilado_ = estado;
    // Tested after the list was made again, so the final state is shown before the watch stops.
    if (!pendiente || hastaVigilado_.hasExpired()) {
        vigilado_ = -1;
        if (vigia_) vigia_->stop();
    }
}

void FrmLocEMails::Consulta_Si_Fila() {
    const int r = grid_->Row();
    if (r > 0 && r < grid_->Rows()) Consulta_EMail();
}

// Reads the message from the queue by its ID, since the grid has neither its text nor its
// attachments, and column 1 may show a client's name instead of the address.
void FrmLocEMails::Consulta_EMail() {
    Widget();
    const int r = grid_->Row();
    if (r <= 0 || r >= grid_->Rows()) return;
    const qint64 id = grid_->TextMatrix(r, 4).toLongLong();
    const QString ruta = Basico::Ruta_Fichero(QStringLiteral("EMails.mdb"));
    if (!files::Exists(ruta)) return;
    db::Database base = db::Database::Open(files::FindExisting(ruta));
    db::Recordset rs = base.OpenRecordset(
        QStringLiteral("SELECT Destinatario, Asunto, FEnvio, Texto, Adjunto FROM EMails WHERE ID = ?"), {id});
    bool hallado = false;
    QString destinatario, asunto, texto, adjunto;
    if (rs.IsOpen() && !rs.Eof()) {
        hallado = true;
        destinatario = rs.FieldText(0);
        asunto = rs.FieldText(1);
        texto = rs.FieldText(3);
        adjunto = rs.FieldText(4);
    }
    rs.Close();
    base.Close();
    db::Err::Clear();
    // The message may have been removed since the list was made; then the composer is not opened.
    if (!hallado) return;
    // Entrar shows the send button each time, so hiding it has to come after this call.
    frmEmail().Entrar(destinatario, asunto, texto, adjunto);
    // Shown to be read, not sent again.
    if (frmEmail().command2) frmEmail().command2->hide();
}
