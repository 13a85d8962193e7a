/*
 * Entry form for one workshop appointment, kept as a row of the Cita table in the database file of
 * its year. The Entrar methods go through Abre, which fills the drop-down lists and then loads the
 * row named by ID_Cita and Ano_Cita, or blanks the form when the ID is -1 or the row is not found.
 * While the user moves between fields, focus handlers look up clients and vehicles in Ventas.mdb
 * and Aparatos.mdb and fill in the related fields. Saving validates, asks about overlaps, and
 * inserts, updates or moves the row between year files in one transaction. The flag boRecalcula is
 * shared by the time calculations and the twin-field copying, and stops one field's change from
 * setting off the others again.
 */
#include "workshop/frmCitas.h"

#include "common/Basico.h"
#include "common/Basico_Controles.h"
#include "common/frmCalendar.h"
#include "data/BaseAno.h"
#include "documents/frmUniversal.h"
#include "platform/db/Database.h"
#include "platform/ui/Combo.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"
#include "workshop/frmAgenda.h"
#include "workshop/frmLocAparatos.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTime>
#include <QVBoxLayout>

GARVENDO_FORM_IMPL(FrmCitas, frmCitas)

namespace frmcitas_impl {

// The year is padded to four digits, so 2024 gives 2024.mdb. Reading, saving, deleting and the
// overlap check find their file through this one function, which keeps them on the same name.
QString Ruta_Ano(int ano) {
    return Basico::Ruta_Fichero(QStringLiteral("%1.mdb").arg(ano, 4, 10, QLatin1Char('0')));
}

// Copes with the two kinds of field the twins use; another kind of widget, or null, gives an empty
// text.
QString Texto(const QWidget* w) {
    if (auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    return QString();
}

// Writing the text emits the widget's change signal, so Copia_Gemelo lowers boRecalcula around
// this call.
void Pon_Texto(QWidget* w, const QString& t) {
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        c->setEditText(t);
        return;
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(t);
}

// A drop-down list takes only its own entries; any other text leaves it.
void Pon_Lista(QComboBox* c, const QString& t) {
    const int i = c->findText(t);
    if (i >= 0) c->setCurrentIndex(i);
}

// Minutes since midnight of a "hh:mm" text; -1 when it is not one.
int Minutos(const QString& hhmm) {
    // "09:30" gives 9 * 60 + 30 = 570. Only a missing colon gives -1; a part that is not a number
    // counts as 0, because toInt returns 0 for it.
    const int p = hhmm.indexOf(QLatin1Char(':'));
    if (p < 0) return -1;
    return hhmm.left(p).toInt() * 60 + hhmm.mid(p + 1).toInt();
}

// Inverse of Minutos for one day: 570 gives "09:30". Both parts are padded to two digits because
// the result is looked up in the hour lists by exact text. The value is not wrapped here, so
// callers that may pass 1440 take the remainder first.
QString Hora_Texto(int minutos) {
    return QStringLiteral("%1:%2").arg(minutos / 60, 2, 10, QLatin1Char('0')).arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

// Joins the digits found anywhere in the text and skips the rest, so " y 30 mins" gives 30 and a
// text without digits gives 0.
int Digitos(const QString& s) {
    int n = 0;
    bool any = false;
    for (QChar ch : s)
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
            n = n * 10 + (ch.unicode() - '0');
            any = true;
            // Stopping above 100000 keeps the next multiplication by ten well inside the range of
            // int, however long the text is.
            if (n > 100000) break;
        }
    return any ? n : 0;
}

// Hours and minutes of a duration text ("1h y 30 mins").
void Parte_Duracion(const QString& t, int& h, int& m) {
    // The "h" splits the text: "1h y 30 mins" gives 1 and 30, "2h" gives 2 and 0. Without an "h"
    // the whole text is minutes, so "45 mins" gives 0 and 45.
    const int p = t.indexOf(QLatin1Char('h'));
    h = p < 0 ? 0 : Digitos(t.left(p));
    m = p < 0 ? Digitos(t) : Digitos(t.mid(p + 1));
}

}  // namespace frmcitas_impl

using namespace frmcitas_impl;

namespace frmcitas_impl {

// Runs the handlers of a field as it gets and loses the focus and on Enter.
class Eventos_Campo : public QObject {
public:
    Eventos_Campo(QObject* parent, std::function<void()> in, std::function<void()> out, std::function<void()> enter)
        : QObject(parent), in_(std::move(in)), out_(std::move(out)), enter_(std::move(enter)) {}
    // The handlers run before the widget itself deals with the event. Focus events are then passed
    // on, so the widget still gets them; only a handled Enter stops here.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) {
            Basico::Resalta_Control(qobject_cast<QWidget*>(o));
            if (in_) in_();
        } else if (e->type() == QEvent::FocusOut) {
            Basico::Quita_Resalte(qobject_cast<QWidget*>(o));
            if (out_) out_();
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && enter_) {
                enter_();
                // Consumes the key, so the field and its parents do not act on the same Enter
                // after the handler has moved the focus or saved.
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    // Any of the three may be empty, which means no action for that event. An empty enter_ also
    // lets the Enter key through to the widget.
    std::function<void()> in_, out_, enter_;
};

}  // namespace frmcitas_impl

FrmCitas::FrmCitas() : ui::Form(QStringLiteral("frmCitas"), true) {}

// ------------------------------------------------------------------ window

void FrmCitas::Eventos(QWidget* campo, std::function<void()> entra, std::function<void()> sale,
                       std::function<void()> enter) {
    // The filter is a child of the field it watches, so Qt destroys both together and nothing else
    // has to keep track of it.
    campo->installEventFilter(new Eventos_Campo(campo, std::move(entra), std::move(sale), std::move(enter)));
}

void FrmCitas::Build(QWidget* top) {
    SetCaption(QStringLiteral("Gestión de Citas"));
    ui::OwnBackground(top, QColor(0xC0, 0xC0, 0xFF));
    auto* main = new QVBoxLayout(top);

    // A limit of 0 leaves the length at Qt's default, which is what txtMotivo uses.
    auto linea = [top](const char* name, int max) {
        auto* e = new QLineEdit(top);
        e->setObjectName(QString::fromLatin1(name));
        if (max > 0) e->setMaxLength(max);
        return e;
    };
    auto combo = [top](const char* name, bool editable, int max) {
        auto* c = new QComboBox(top);
        c->setObjectName(QString::fromLatin1(name));
        if (editable) ui::HazEditable(c);
        if (editable) {
            // Without NoInsert, Enter in an editable combo would add the typed text to the list.
            // The line edit exists only once the combo is editable, so its length limit is set
            // inside this branch.
            c->setInsertPolicy(QComboBox::NoInsert);
            if (max > 0) c->lineEdit()->setMaxLength(max);
        }
        return c;
    };
    auto rotulo = [top](const QString& t, QWidget* buddy) {
        auto* l = new QLabel(t, top);
        l->setBuddy(buddy);
        return l;
    };

    // Date and times.
    txtFecha = linea("txtFecha", 10);
    auto* Picture6 = new QPushButton(QStringLiteral("..."), top);
    Picture6->setObjectName(QStringLiteral("Picture6"));
    Picture6->setToolTip(QStringLiteral("Insertar Fecha"));
    // A button without focus leaves the cursor in the current field when clicked, so opening the
    // calendar does not set off that field's leave handler.
    Picture6->setFocusPolicy(Qt::NoFocus);
    cmbHoraIni = combo("cmbHoraIni", false, 0);
    cmbDuracion = combo("cmbDuracion", false, 0);
    cmbHoraFin = combo("cmbHoraFin", false, 0);
    auto* fila = new QHBoxLayout();
    fila->addWidget(rotulo(QStringLiteral("Fecha:"), txtFecha));
    fila->addWidget(txtFecha);
    fila->addWidget(Picture6);
    fila->addWidget(rotulo(QStringLiteral("Hora inicio:"), cmbHoraIni));
    fila->addWidget(cmbHoraIni);
    fila->addWidget(rotulo(QStringLiteral("Duración:"), cmbDuracion));
    fila->addWidget(cmbDuracion);
    fila->addWidget(rotulo(QStringLiteral("Hora fin:"), cmbHoraFin));
    fila->addWidget(cmbHoraFin);
    main->addLayout(fila);

    // Tabs and technician.
    auto* tabs = new QHBoxLayout();
    const char* captions[3] = {"Datos básicos", "Datos vehículo", "Datos cliente"};
    for (int i = 0; i < 3; ++i) {
        Pestana[i] = new QPushButton(QString::fromUtf8(captions[i]), top);
        Pestana[i]->setObjectName(QStringLiteral("Pestana%1").arg(i));
        Pestana[i]->setFocusPolicy(Qt::NoFocus);
        Pestana[i]->setFlat(true);
        // A flat button normally paints no background. Filling it makes the palette's Button
        // colour visible, and that is the colour Muestra_Pagina changes to mark the current tab.
        Pestana[i]->setAutoFillBackground(true);
        tabs->addWidget(Pestana[i]);
        QObject::connect(Pestana[i], &QPushButton::clicked, top, [this, i] { Selecciona_Pestana(i); });
    }
    cmbTecnico = combo("cmbTecnico", true, 100);
    tabs->addStretch();
    tabs->addWidget(rotulo(QStringLiteral("&Responsable:"), cmbTecnico));
    tabs->addWidget(cmbTecnico, 1);
    main->addLayout(tabs);

    // The three pages.
    Picture1 = new QStackedWidget(top);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    main->addWidget(Picture1, 1);
    QWidget* pag[3];
    QGridLayout* rej[3];
    for (int i = 0; i < 3; ++i) {
        pag[i] = new QWidget(Picture1);
        pag[i]->setObjectName(QStringLiteral("pctFrame%1").arg(i));
        rej[i] = new QGridLayout(pag[i]);
        Picture1->addWidget(pag[i]);
    }
    // Each logical column takes two grid columns, label then field: column 1 puts its label in
    // grid column 2 and its field in 3. The label is created in the field's parent, so the field
    // must already belong to its page.
    auto pon = [&rej](int p, int r, int c, const QString& t, QWidget* w) {
        auto* l = new QLabel(t, w->parentWidget());
        l->setBuddy(w);
        rej[p]->addWidget(l, r, c * 2);
        rej[p]->addWidget(w, r, c * 2 + 1);
    };
    // Column limits: plate and make 50, client name 150, technician 100.
    cmbMatriculaB = combo("cmbMatriculaB", true, 50);
    cmbClientesB = combo("cmbClientesB", true, 150);
    txtTelefonoB = linea("txtTelefonoB", 50);
    txtMotivo = linea("txtMotivo", 0);
    cmbMatricula = combo("cmbMatricula", true, 50);
    cmbMarca = combo("cmbMarca", true, 50);
    txtModelo = linea("txtModelo", 50);
    txtTipo = linea("txtTipo", 50);
    txtMotor = linea("txtMotor", 50);
    txtChasis = linea("txtChasis", 50);
    txtColor = linea("txtColor", 20);
    cmbClientes = combo("cmbClientes", true, 150);
    txtNif = linea("txtNif", 25);
    txtCalle = linea("txtCalle", 100);
    txtPoblacion = linea("txtPoblacion", 30);
    txtProvincia = linea("txtProvincia", 30);
    txtCPostal = linea("txtCPostal", 10);
    txtTfno = linea("txtTfno", 25);
    // The factories create the fields as children of the window; here they move to their pages,
    // ahead of the pon calls that read the parent.
    for (QWidget* w : std::initializer_list<QWidget*>{cmbMatriculaB, cmbClientesB, txtTelefonoB, txtMotivo})
        w->setParent(pag[0]);
    for (QWidget* w : std::initializer_list<QWidget*>{cmbMatricula, cmbMarca, txtModelo, txtTipo, txtMotor, txtChasis, txtColor})
        w->setParent(pag[1]);
    for (QWidget* w : std::initializer_list<QWidget*>{cmbClientes, txtNif, txtCalle, txtPoblacion, txtProvincia, txtCPostal, txtTfno})
        w->setParent(pag[2]);
    pon(0, 0, 0, QStringLiteral("&Matrícula:"), cmbMatriculaB);
    pon(0, 0, 1, QStringLiteral("&Cliente:"), cmbClientesB);
    pon(0, 1, 0, QStringLiteral("Teléfono/s:"), txtTelefonoB);
    pon(0, 2, 0, QStringLiteral("M&otivo cita:"), txtMotivo);
    // Placing the field again moves it from its single cell to grid columns 1 to 3, so the reason
    // for the visit gets the width of both field columns.
    rej[0]->addWidget(txtMotivo, 2, 1, 1, 3);
    pon(1, 0, 0, QStringLiteral("&Matrícula:"), cmbMatricula);
    pon(1, 1, 0, QStringLiteral("M&arca:"), cmbMarca);
    pon(1, 2, 0, QStringLiteral("M&odelo:"), txtModelo);
    pon(1, 3, 0, QStringLiteral("&Kms.:"), txtTipo);
    pon(1, 0, 1, QStringLiteral("&Tipo motor:"), txtMotor);
    pon(1, 1, 1, QStringLiteral("&Chasis:"), txtChasis);
    pon(1, 2, 1, QStringLiteral("Co&lor:"), txtColor);
    pon(2, 0, 0, QStringLiteral("&Nombre:"), cmbClientes);
    pon(2, 0, 1, QStringLiteral("CIF/NIF:"), txtNif);
    pon(2, 1, 0, QStringLiteral("&Dirección:"), txtCalle);
    pon(2, 2, 0, QStringLiteral("Poblac&ión:"), txtPoblacion);
    pon(2, 2, 1, QStringLiteral("P&rovincia:"), txtProvincia);
    pon(2, 3, 0, QStringLiteral("C&. Postal:"), txtCPostal);
    pon(2, 3, 1, QStringLiteral("Teléfono:"), txtTfno);

    // Commands.
    auto* botones = new QHBoxLayout();
    Command1 = new QPushButton(QStringLiteral("Pasar a reparación"), top);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Borrar"), top);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command4 = new QPushButton(QStringLiteral("Aceptar (F6)"), top);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command5 = new QPushButton(QStringLiteral("Salir (Esc)"), top);
    Command5->setObjectName(QStringLiteral("Command5"));
    // A click on these three does not move the focus, so the current field's leave handler does
    // not run on the way. Command1 keeps its focus policy because it closes the tab order.
    for (QPushButton* b : {Command2, Command4, Command5}) b->setFocusPolicy(Qt::NoFocus);
    botones->addWidget(Command1);
    botones->addStretch();
    botones->addWidget(Command2);
    botones->addWidget(Command4);
    botones->addWidget(Command5);
    main->addLayout(botones);

    // Tab: the times, the fields of the page shown (the hidden pages' are
    // passed over), the technician, the date and "Pasar a reparación".
    QWidget* orden[] = {cmbHoraIni,   cmbDuracion, cmbHoraFin,  cmbMatriculaB, cmbClientesB, txtTelefonoB,
                        txtMotivo,    cmbMatricula, cmbMarca,   txtModelo,     txtTipo,      txtMotor,
                        txtChasis,    txtColor,    cmbClientes, txtNif,        txtCalle,     txtPoblacion,
                        txtProvincia, txtCPostal,  txtTfno,     cmbTecnico,    txtFecha,     Command1};
    // The order is built pair by pair from the first field on, since each call only places its
    // second widget after its first.
    for (size_t i = 1; i < sizeof(orden) / sizeof(orden[0]); ++i) QWidget::setTabOrder(orden[i - 1], orden[i]);

    QObject::connect(Command1, &QPushButton::clicked, top, [this] { Pasar_A_Reparacion(); });
    QObject::connect(Command2, &QPushButton::clicked, top, [this] { Elimina_Cita(); });
    QObject::connect(Command4, &QPushButton::clicked, top, [this] { Graba_Cita(); });
    QObject::connect(Command5, &QPushButton::clicked, top, [this] { Close(); });
    QObject::connect(Picture6, &QPushButton::clicked, top,
                     [this] { txtFecha->setText(frmCalendar().Devuelve_Fecha(txtFecha->text())); });

    // Times: choosing one recomputes the others.
    QObject::connect(cmbHoraIni, &QComboBox::currentIndexChanged, top, [this] { Calcula_Hora_Fin(); });
    QObject::connect(cmbDuracion, &QComboBox::currentIndexChanged, top, [this] { Calcula_Hora_Fin(); });
    // The hours are zero-padded, so comparing them as text is comparing them as times. With 12:00
    // and 1h on screen, choosing 12:30 as the end makes the duration 30 mins, while choosing 11:00
    // keeps the hour's length and moves the start to 10:00.
    QObject::connect(cmbHoraFin, &QComboBox::currentIndexChanged, top, [this] {
        if (cmbHoraFin->currentText() > cmbHoraIni->currentText())
            Calcula_Duracion();
        else
            Calcula_Hora_Inicio();
    });

    // Twin fields hold the same text.
    QObject::connect(cmbMatriculaB, &QComboBox::editTextChanged, top, [this] { Copia_Gemelo(cmbMatriculaB); });
    QObject::connect(cmbMatricula, &QComboBox::editTextChanged, top, [this] { Copia_Gemelo(cmbMatricula); });
    QObject::connect(cmbClientesB, &QComboBox::editTextChanged, top, [this] { Copia_Gemelo(cmbClientesB); });
    QObject::connect(cmbClientes, &QComboBox::editTextChanged, top, [this] { Copia_Gemelo(cmbClientes); });
    QObject::connect(txtTelefonoB, &QLineEdit::textChanged, top, [this] { Copia_Gemelo(txtTelefonoB); });
    QObject::connect(txtTfno, &QLineEdit::textChanged, top, [this] { Copia_Gemelo(txtTfno); });

    // Focus and Enter.
    auto foco = [](QWidget* w) { return [w] { w->setFocus(); }; };
    // The empty handler is not null, so Enter in the date field is consumed and does nothing.
    Eventos(txtFecha, nullptr, nullptr, [] {});
    Eventos(cmbHoraIni, nullptr, nullptr, foco(cmbDuracion));
    Eventos(cmbDuracion, nullptr, nullptr, foco(cmbHoraFin));
    // The client field lives on the first page, so Enter moves there only while that page is
    // shown; on the other pages it leaves the focus where it is.
    Eventos(cmbHoraFin, nullptr, nullptr, [this] {
        if (Picture1->currentIndex() == 0) cmbClientesB->setFocus();
    });
    // The name is noted on entry and compared on leaving, so passing through the field without
    // changing it does not reload the client over data edited by hand.
    Eventos(cmbClientesB, [this] { Muestra_Pagina(0); Cliente_Al_Entrar = cmbClientesB->currentText(); },
            [this] { Rellena_Datos_Cliente(cmbClientesB); }, foco(txtTelefonoB));
    Eventos(cmbClientes, [this] { Muestra_Pagina(2); Cliente_Al_Entrar = cmbClientes->currentText(); },
            [this] { Rellena_Datos_Cliente(cmbClientes); }, foco(txtNif));
    // Both plate fields use the same lookup, which reads cmbMatricula, the twin. Unlike the client
    // lookup it does not compare with the text on entry, so it runs whenever either field loses
    // the focus.
    Eventos(cmbMatriculaB, nullptr, [this] { Rellena_Datos_Vehiculo(); }, foco(cmbClientesB));
    Eventos(cmbMatricula, [this] { Muestra_Pagina(1); }, [this] { Rellena_Datos_Vehiculo(); }, foco(cmbMarca));
    Eventos(txtTelefonoB, nullptr, [this] { Busca_Cliente_Telefono(); }, foco(txtMotivo));
    // Enter on this last field of the client page saves the appointment, as it does on txtMotivo,
    // the last of the basic page.
    Eventos(txtTfno, nullptr,
            [this] {
                Busca_Cliente_Telefono();
                txtTelefonoB->setText(txtTfno->text());
            },
            [this] { Graba_Cita(); });
    Eventos(txtMotivo, nullptr, nullptr, [this] { Graba_Cita(); });
    Eventos(cmbMarca, nullptr, nullptr, foco(txtModelo));
    Eventos(txtModelo, nullptr, nullptr, foco(txtTipo));
    Eventos(txtTipo, nullptr, nullptr, foco(txtMotor));
    Eventos(txtMotor, nullptr, nullptr, foco(txtChasis));
    Eventos(txtChasis, nullptr, nullptr, foco(txtColor));
    // The next field is on another page, so this goes through the tab selection, which shows the
    // page before giving the focus.
    Eventos(txtColor, nullptr, nullptr, [this] { Selecciona_Pestana(2); });
    Eventos(txtNif, nullptr, nullptr, foco(txtCalle));
    Eventos(txtCalle, nullptr, nullptr, foco(txtPoblacion));
    Eventos(txtPoblacion, nullptr, nullptr, foco(txtProvincia));
    Eventos(txtProvincia, nullptr, nullptr, foco(txtCPostal));
    Eventos(txtCPostal, nullptr, nullptr, foco(txtTfno));

    Muestra_Pagina(0);
    SetClientSize(10590, 3825);
}

// Pressing a key only arms it and reports F6 and Escape as handled. The save is started from
// KeyUp, so the two methods have to be changed together.
bool FrmCitas::KeyPress(int key, Qt::KeyboardModifiers) {
    ArmKey(key);
    return key == Qt::Key_F6 || key == Qt::Key_Escape;
}

bool FrmCitas::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Graba_Cita(); }, false);
}

// ------------------------------------------------------------------ opening

void FrmCitas::Abre(long id, int ano, bool refresca) {
    // The identity of the row is stored first because Muestra reads it at the end. Widget() comes
    // before the lists because what follows writes to the controls that Build creates.
    ID_Cita = id;
    Ano_Cita = ano;
    boRefrescaAgenda = refresca;
    Widget();
    // Has to be true before the lists and the row are loaded: while it is false, the time
    // calculations and the twin copies return at once.
    boRecalcula = true;
    Rellena_Clientes();
    Rellena_Tecnicos();
    Rellena_Matriculas();
    Rellena_Marcas();
    // The hour and duration lists must be full before Muestra runs, since Pon_Lista can only
    // select an entry that exists.
    Rellena_Horas();
    Basico::Centra_Formulario(*this);
    Muestra();
}

void FrmCitas::Entrar(long ID_Entrada, int Ano_Entrada, bool boRefrescaAgendaEntrada) {
    Abre(ID_Entrada, Ano_Entrada, boRefrescaAgendaEntrada);
    Show();
}

// The three unnamed texts are accepted for the callers' sake and ignored; only the row, the year
// and the refresh flag count.
void FrmCitas::Entrar2(long ID_Entrada, int Ano_Entrada, const QString&, const QString&, const QString&,
                       bool boRefrescaAgendaEntrada) {
    Entrar(ID_Entrada, Ano_Entrada, boRefrescaAgendaEntrada);
}

void FrmCitas::Entrar3(long ID_Entrada, int Ano_Entrada, const QString& Fecha, const QString&,
                       bool boRefrescaAgendaEntrada) {
    Abre(ID_Entrada, Ano_Entrada, boRefrescaAgendaEntrada);
    // Set after Abre, because loading the appointment, or blanking the form, writes its own date
    // into the field.
    txtFecha->setText(Fecha);
    Show();
}

void FrmCitas::Entrar4(long ID_Entrada, int Ano_Entrada, const QString& Fecha, const QString& Tecnico,
                       const QString& Cliente, const QString& Hora, bool boRefrescaAgendaEntrada) {
    // Taken before Abre, so it tells whether the form was on screen when the call came in.
    const bool visible = IsLoaded() && IsVisible();
    Abre(ID_Entrada, Ano_Entrada, boRefrescaAgendaEntrada);
    txtFecha->setText(Fecha);
    cmbTecnico->setEditText(Tecnico);
    cmbClientesB->setEditText(Cliente);
    // An hour that is not in the five-minute list leaves the start as Abre set it. The end is then
    // worked out explicitly, because no signal comes when the selection does not change.
    Pon_Lista(cmbHoraIni, Hora);
    Calcula_Hora_Fin();
    if (visible) {
        // Passes the focus through the client field and leaves it on the plate. When the client
        // field gains the focus it notes the name just written, so leaving it finds no change and
        // starts no lookup.
        cmbClientesB->setFocus();
        cmbMatriculaB->setFocus();
    }
    Show();
}

// ------------------------------------------------------------------ lists

namespace frmcitas_impl {

// Refills one or several combos with the first column of a query while keeping the text on screen.
// When the file or the query cannot be opened, the lists end up empty, the typed text stays and no
// message is shown.
void Llena_Listas(const QString& fichero, const QString& sql, std::initializer_list<QComboBox*> listas,
                  bool sinVacios) {
    for (QComboBox* c : listas) {
        const QString t = c->currentText();
        // Clearing a combo also clears its edit text. With signals off, that blank does not reach
        // the twin field.
        c->blockSignals(true);
        c->clear();
        c->blockSignals(false);
        c->setEditText(t);
    }
    QStringList valores;
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(fichero));
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(sql);
        if (rs.IsOpen())
            for (; !rs.Eof(); rs.MoveNext()) {
                if (rs.FieldIsNull(0)) continue;
                const QString v = rs.FieldText(0);
                // Null values are skipped for every list; empty texts are dropped only when the
                // caller asks for it.
                if (sinVacios && v.isEmpty()) continue;
                valores << v;
            }
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
    for (QComboBox* c : listas) {
        const QString t = c->currentText();
        const QSignalBlocker b(c);
        // Adding items to an empty combo selects the first one and shows it as the text. The text
        // is therefore put back afterwards, and the blocker keeps the passing value from being
        // copied to the twin.
        c->addItems(valores);
        c->setEditText(t);
    }
}

}  // namespace frmcitas_impl

void FrmCitas::Rellena_Tecnicos() {
    Llena_Listas(QStringLiteral("Ventas.mdb"), QStringLiteral("Select Distinct Nombre From Vendedores Order by Nombre"),
                 {cmbTecnico}, false);
}

void FrmCitas::Rellena_Clientes() {
    Llena_Listas(QStringLiteral("Ventas.mdb"), QStringLiteral("Select Distinct Nombre From Clientes Order by Nombre"),
                 {cmbClientesB, cmbClientes}, false);
}

// This query has no Distinct, so a make stored twice would be listed twice; empty names are left
// out.
void FrmCitas::Rellena_Marcas() {
    Llena_Listas(QStringLiteral("Ventas.mdb"), QStringLiteral("select nombre from MarcaV order by nombre"), {cmbMarca},
                 true);
}

void FrmCitas::Rellena_Matriculas() {
    Llena_Listas(QStringLiteral("Aparatos.mdb"), QStringLiteral("Select Distinct NSerie From Aparatos Order by NSerie"),
                 {cmbMatriculaB, cmbMatricula}, false);
}

// ------------------------------------------------------------------ times

QString FrmCitas::Formatea_Duracion(int minutos) {
    // 90 gives "1h y 30 mins", 120 gives "2h", 45 gives "45 mins" and 0 gives "0 mins". The
    // duration list is built with this function, so its results can be found there by exact text,
    // and both parsers depend on this wording.
    const int m = minutos % 60;
    const int h = (minutos - m) / 60;
    if (h != 0 && m != 0) return QStringLiteral("%1h y %2 mins").arg(h).arg(m);
    if (h != 0) return QStringLiteral("%1h").arg(h);
    return QStringLiteral("%1 mins").arg(m);
}

long FrmCitas::Desformatea_Duracion(const QString& texto) {
    // Returns minutes for the database. In "1h y 30 mins" the h is at 1 and "min" at 8, so the
    // hours are 1, the piece between is " y 30 " and the result is 90. Minutes count only when
    // "min" follows them: "2h" has an empty piece and gives 120.
    const int i = texto.indexOf(QLatin1Char('h'));
    const int p = texto.indexOf(QStringLiteral("min"));
    const int h = i < 0 ? 0 : Digitos(texto.left(i));
    const QString resto = texto.mid(i < 0 ? 0 : i + 1, p < 0 ? 0 : p - (i < 0 ? 0 : i + 1));
    return static_cast<long>(h) * 60 + Digitos(resto);
}

void FrmCitas::Rellena_Horas() {
    // Filling the combos already fires their change signals. That does no harm: a time without a
    // colon reads as -1 and Pon_Lista ignores texts not yet in a list.
    cmbHoraIni->clear();
    cmbHoraFin->clear();
    for (int m = 0; m < 24 * 60; m += 5) {
        cmbHoraIni->addItem(Hora_Texto(m));
        cmbHoraFin->addItem(Hora_Texto(m));
    }
    cmbDuracion->clear();
    // The longest duration offered is 955 minutes, "15h y 55 mins", in steps of five.
    for (int m = 0; m <= 955; m += 5) cmbDuracion->addItem(Formatea_Duracion(m));
    Pon_Lista(cmbHoraIni, QStringLiteral("12:00"));
    Pon_Lista(cmbDuracion, QStringLiteral("1h"));
    Calcula_Hora_Fin();
}

void FrmCitas::Calcula_Hora_Fin() {
    // Selecting the end fires that combo's own signal, which would recompute the start or the
    // duration. The lowered flag makes those calls return at once.
    if (!boRecalcula) return;
    boRecalcula = false;
    int dh = 0, dm = 0;
    Parte_Duracion(cmbDuracion->currentText(), dh, dm);
    const int ini = Minutos(cmbHoraIni->currentText());
    // An appointment that runs past midnight ends at that time of the next
    // day (the end list holds one day); the end never stays at an earlier
    // appointment's.
    if (ini >= 0) Pon_Lista(cmbHoraFin, Hora_Texto((ini + dh * 60 + dm) % (24 * 60)));
    boRecalcula = true;
}

void FrmCitas::Calcula_Hora_Inicio() {
    if (!boRecalcula) return;
    boRecalcula = false;
    int dh = 0, dm = 0;
    Parte_Duracion(cmbDuracion->currentText(), dh, dm);
    const int fin = Minutos(cmbHoraFin->currentText());
    const int ini = fin - dh * 60 - dm;
    // An end of 11:00 with 1h gives 660 - 60 = 600, so the start becomes 10:00. If the start would
    // fall before midnight, as with 00:30 and 1h, it is left unchanged.
    if (fin >= 0 && ini >= 0) Pon_Lista(cmbHoraIni, Hora_Texto(ini));
    boRecalcula = true;
}

void FrmCitas::Calcula_Duracion() {
    if (!boRecalcula) return;
    boRecalcula = false;
    const int n = Minutos(cmbHoraFin->currentText()) - Minutos(cmbHoraIni->currentText());
    // From 08:00 to 09:30 is 90 minutes, which selects "1h y 30 mins". A difference of zero or
    // less changes nothing, and neither does one that is not in the duration list.
    if (n > 0) Pon_Lista(cmbDuracion, Formatea_Duracion(n));
    boRecalcula = true;
}

// Returns true only when the user sees a clash and declines to go on, which makes Valida_Cita stop
// the save. An invalid date or a year without a file gives false, as there is nothing to compare
// with.
bool FrmCitas::Comprueba_Solape() {
    QDate fecha;
    if (!Fecha_Valida(&fecha)) return false;
    const QString ruta = Ruta_Ano(fecha.year());
    if (!QFileInfo::exists(ruta)) return false;
    // In minutes: each range is its start plus its duration, so one that runs
    // past midnight ends after 24:00 of its day.
    int dh = 0, dm = 0;
    Parte_Duracion(cmbDuracion->currentText(), dh, dm);
    const int ini = Minutos(cmbHoraIni->currentText());
    const int fin = ini + dh * 60 + dm;
    bool declina = false;
    db::Database base = db::Database::Open(ruta);
    if (base.IsOpen()) {
        // Looks only at the same technician on the same day, with the date in the yyyyMMdd form
        // that Graba_Cita writes. The appointment's own ID is left out so that saving it again
        // does not clash with itself.
        db::Recordset rs = base.OpenRecordset(
            QStringLiteral("SELECT Fecha, Hora, Duracion, Nombre FROM Cita WHERE Tecnico = ? AND Fecha = ? AND ID <> ?"),
            {cmbTecnico->currentText(), fecha.toString(QStringLiteral("yyyyMMdd")), qint64(ID_Cita)});
        if (rs.IsOpen())
            for (; !rs.Eof(); rs.MoveNext()) {
                const QString hora = rs.FieldText(QStringLiteral("Hora"));
                const int h = Minutos(Basico::Formatea_Hora(hora));
                if (h < 0) continue;
                const int e = h + static_cast<int>(rs.FieldLong(QStringLiteral("Duracion")));
                // The comparisons are strict, so appointments that merely touch do not clash:
                // 10:00 to 11:00 and 11:00 to 12:00 pass. Against 10:30 to 11:30, the first test
                // holds, as 600 < 630 < 660. Two identical ranges fail the strict tests, hence the
                // last one.
                const bool choca = (ini < h && h < fin) || (ini < e && e < fin) || (h < ini && ini < e) ||
                                   (h < fin && fin < e) || (h == ini && e == fin);
                if (!choca) continue;
                const QString texto = QStringLiteral("La cita a dar de alta se solapa con otra cita dada a: ") +
                                      rs.FieldText(QStringLiteral("Nombre")) + QStringLiteral(" el ") +
                                      txtFecha->text() + QStringLiteral(" en el horario ") + Hora_Texto(h % 1440) +
                                      QStringLiteral(" a ") + Hora_Texto(e % 1440) +
                                      QStringLiteral("\r\n¿Desea no obstante darla de alta?");
                // The question is asked for each clash in turn; the first answer other than yes
                // ends the search.
                if (ui::MsgBox(texto, ui::vbYesNo | ui::vbQuestion, QStringLiteral("Atención")) != ui::vbYes) {
                    declina = true;
                    break;
                }
            }
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
    return declina;
}

// ------------------------------------------------------------------ showing

void FrmCitas::Muestra_Pagina(int i) {
    // Changes the page and the tab colours without touching the focus, so the focus handlers can
    // call it. Selecciona_Pestana is the one that also moves the cursor.
    Picture1->setCurrentIndex(i);
    for (int k = 0; k < 3; ++k) {
        QPalette pal = Pestana[k]->palette();
        pal.setColor(QPalette::Button, k == i ? QColor(0x80, 0x80, 0xFF) : QColor(0xE0, 0xE0, 0xE0));
        Pestana[k]->setPalette(pal);
    }
}

void FrmCitas::Selecciona_Pestana(int i) {
    if (i < 0 || i > 2) return;
    Muestra_Pagina(i);
    QWidget* primero[3] = {cmbClientesB, cmbMatricula, cmbClientes};
    // The page is already visible here, which a widget needs to take the focus. This in turn runs
    // the field's own entry handler.
    primero[i]->setFocus();
}

void FrmCitas::Limpia_Cita() {
    txtFecha->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // The start is the current hour without its minutes: at 14:37 it is 840 minutes, "14:00".
    Pon_Lista(cmbHoraIni, Hora_Texto(QTime::currentTime().hour() * 60));
    Pon_Lista(cmbDuracion, QStringLiteral("1h"));
    Calcula_Hora_Fin();
    cmbTecnico->setEditText(QString());
    for (QComboBox* c : {cmbClientesB, cmbMatriculaB, cmbClientes, cmbMatricula, cmbMarca}) c->setEditText(QString());
    for (QLineEdit* e : {txtTelefonoB, txtMotivo, txtNif, txtCalle, txtPoblacion, txtProvincia, txtCPostal, txtTfno,
                         txtModelo, txtTipo, txtMotor, txtChasis, txtColor})
        e->clear();
    // From here on the form stands for a new appointment: Graba_Cita inserts instead of updating,
    // and the delete button is hidden as there is no stored row.
    ID_Cita = -1;
    Command2->hide();
}

void FrmCitas::Muestra() {
    if (ID_Cita == -1) {
        Limpia_Cita();
        return;
    }
    const QString ruta = Ruta_Ano(Ano_Cita);
    bool hallada = false;
    if (QFileInfo::exists(ruta)) {
        db::Database base = db::Database::Open(ruta);
        if (base.IsOpen()) {
            db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT * FROM Cita WHERE ID = ?"), {qint64(ID_Cita)});
            if (rs.IsOpen() && !rs.Eof()) {
                hallada = true;
                auto t = [&rs](const char* c) { return rs.FieldText(QString::fromLatin1(c)); };
                // Only one field of each pair is loaded here; the client name, phone and plate
                // reach their twins through the change signals.
                cmbTecnico->setEditText(t("Tecnico"));
                cmbClientesB->setEditText(t("Nombre"));
                txtTelefonoB->setText(t("Telefono"));
                txtMotivo->setText(t("Motivo"));
                const QString fecha = rs.FieldIsNull(QStringLiteral("Fecha")) ? QString() : Basico::Formatea_Fecha(t("Fecha"));
                txtFecha->setText(rs.FieldIsNull(QStringLiteral("Fecha"))
                                      ? QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))
                                      : fecha);
                Pon_Lista(cmbHoraIni, rs.FieldIsNull(QStringLiteral("Hora")) ? QStringLiteral("12:00")
                                                                              : Basico::Formatea_Hora(t("Hora")));
                // The column holds minutes, turned back into the wording of the list. A null
                // becomes one hour, and a length that is not in the list leaves the selection as
                // it was.
                Pon_Lista(cmbDuracion, rs.FieldIsNull(QStringLiteral("Duracion"))
                                           ? QStringLiteral("1h")
                                           : Formatea_Duracion(static_cast<int>(rs.FieldLong(QStringLiteral("Duracion")))));
                Calcula_Hora_Fin();
                cmbMatriculaB->setEditText(t("NSerie"));
                txtNif->setText(t("CIF"));
                txtCalle->setText(t("Direccion"));
                txtPoblacion->setText(t("Poblacion"));
                txtProvincia->setText(t("Provincia"));
                txtCPostal->setText(t("CPostal"));
                cmbMarca->setEditText(t("Marca"));
                txtModelo->setText(t("Modelo"));
                txtTipo->setText(t("Tipo"));
                txtChasis->setText(t("Chasis"));
                txtColor->setText(t("Color"));
                // The columns that Graba_Cita writes include no engine type, so the field is
                // blanked instead of showing what another appointment left there.
                txtMotor->clear();
            }
            rs.Close();
        }
        base.Close();
        db::Err::Clear();
    }
    // A missing file, a failed open and a row that is no longer there all end the same way: a
    // blank form for a new appointment.
    if (!hallada) {
        ID_Cita = -1;
        Limpia_Cita();
        return;
    }
    Command2->show();
}

// ------------------------------------------------------------------ saving

bool FrmCitas::Fecha_Valida(QDate* fecha) const {
    // Needs a four-digit year. The parsed date is handed back even when it is invalid, so callers
    // must go by the return value, or have checked it before as Graba_Cita does.
    const QDate d = QDate::fromString(txtFecha->text().trimmed(), QStringLiteral("d/M/yyyy"));
    if (fecha) *fecha = d;
    return d.isValid();
}

// Stops at the first problem and puts the cursor on the field concerned. The overlap check comes
// last because it needs a valid date and may ask the user a question.
bool FrmCitas::Valida_Cita() {
    if (cmbClientesB->currentText().isEmpty()) {
        Selecciona_Pestana(0);
        ui::MsgBox(QStringLiteral("No se ha especificado el cliente."), ui::vbExclamation, QStringLiteral("Atención"));
        cmbClientesB->setFocus();
        return false;
    }
    if (txtFecha->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("No se ha indicado la fecha."), ui::vbExclamation, QStringLiteral("Atención"));
        txtFecha->setFocus();
        return false;
    }
    if (!Fecha_Valida(nullptr)) {
        ui::MsgBox(QStringLiteral("La fecha no es válida."), ui::vbExclamation, QStringLiteral("Atención"));
        txtFecha->setFocus();
        return false;
    }
    return !Comprueba_Solape();
}

void FrmCitas::Graba_Cita() {
    if (!Valida_Cita()) return;
    QDate fecha;
    Fecha_Valida(&fecha);
    const int ano = fecha.year();
    const QString ruta = Ruta_Ano(ano);
    // The year comes from the date on screen, not from Ano_Cita, so the first appointment of a
    // year creates its file.
    if (!QFileInfo::exists(ruta)) Basico::Crea_Base_Ano(ano);

    // This list and the next run in parallel, eighteen entries each, and the UPDATE and INSERT
    // pair them by position. A column added or moved in one must be added or moved at the same
    // place in the other.
    const QStringList columnas = {"Nombre", "Tecnico", "Telefono", "Motivo", "Fecha", "Hora", "Duracion", "NSerie",
                                  "Tipo", "Marca", "Modelo", "Chasis", "Color", "CIF", "Direccion",
                                  "Poblacion", "Provincia", "CPostal"};
    const QVariantList valores = {cmbClientesB->currentText(), cmbTecnico->currentText(), txtTelefonoB->text(),
                                  txtMotivo->text(), fecha.toString(QStringLiteral("yyyyMMdd")),
                                  Basico::Desformatea_Hora(cmbHoraIni->currentText()),
                                  qint64(Desformatea_Duracion(cmbDuracion->currentText())),
                                  cmbMatriculaB->currentText(), txtTipo->text(), cmbMarca->currentText(),
                                  txtModelo->text(), txtChasis->text(), txtColor->text(), txtNif->text(),
                                  txtCalle->text(), txtPoblacion->text(), txtProvincia->text(), txtCPostal->text()};

    db::Err::Clear();
    QString fallo;
    db::Database base = db::Database::Open(ruta);
    // Moved to another year: its row leaves the file it was read from, in the
    // same transaction (a file is joined before the transaction starts).
    const bool mudanza = ID_Cita > 0 && Ano_Cita != ano && QFileInfo::exists(Ruta_Ano(Ano_Cita));
    bool ok = base.IsOpen() && (!mudanza || base.Attach(QStringLiteral("anterior"), Ruta_Ano(Ano_Cita))) &&
              base.BeginTrans();
    if (!ok) fallo = QStringLiteral("No se ha podido abrir la base de datos del año %1.").arg(ano);
    // A stored appointment whose year does not change is rewritten in place.
    bool editada = false;
    if (ok && ID_Cita > 0 && Ano_Cita == ano) {
        QStringList sets;
        for (const QString& c : columnas) sets << c + QStringLiteral(" = ?");
        QVariantList params = valores;
        params << qint64(ID_Cita);
        ok = base.Execute(QStringLiteral("UPDATE Cita SET ") + sets.join(QStringLiteral(", ")) +
                              QStringLiteral(" WHERE ID = ?"),
                          params);
        // When the update runs but touches no row, because the row has gone meanwhile, editada
        // stays false and the appointment is inserted below as a new one.
        editada = ok && base.RecordsAffected() > 0;
        if (!ok) fallo = QStringLiteral("No se ha podido grabar la cita.");
    }
    if (ok && !editada) {
        // IDs are numbered per year file. COALESCE turns the null maximum of an empty table into
        // 0, so the first appointment gets 1.
        const QVariant maximo = base.Scalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM Cita"));
        // A failed read must not pass for an empty table, or the numbering would start again at 1
        // over existing rows.
        if (db::Err::Failed() || !maximo.isValid()) {
            ok = false;
            fallo = QStringLiteral("No se ha podido leer la numeración de las citas; la cita no se ha grabado.");
        } else {
            QStringList marcas;
            // The <= yields one placeholder more than there are columns, nineteen in all: the
            // extra one is for the ID, which goes first in the parameters too.
            for (int i = 0; i <= columnas.size(); ++i) marcas << QStringLiteral("?");
            QVariantList params;
            params << maximo.toLongLong() + 1;
            params << valores;
            ok = base.Execute(QStringLiteral("INSERT INTO Cita (ID, ") + columnas.join(QStringLiteral(", ")) +
                                  QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QStringLiteral(")"),
                              params);
            if (!ok) fallo = QStringLiteral("No se ha podido grabar la cita.");
            if (ok && mudanza) {
                // The old row goes only after the new one is in. A failure here undoes both
                // through the rollback, so the appointment is neither lost nor doubled.
                ok = base.Execute(QStringLiteral("DELETE FROM anterior.Cita WHERE ID = ?"), {qint64(ID_Cita)});
                if (!ok) fallo = QStringLiteral("No se ha podido pasar la cita al año %1.").arg(ano);
            }
        }
    }
    if (ok) ok = base.CommitTrans();
    // Also covers a commit that fails and leaves its transaction open. The other file is detached
    // afterwards, once the transaction is over.
    if (!ok && base.InTransaction()) base.Rollback();
    if (mudanza && base.IsOpen()) base.Detach(QStringLiteral("anterior"));
    base.Close();
    db::Err::Clear();
    if (!ok) {
        ui::MsgBox(fallo.isEmpty() ? QStringLiteral("No se ha podido grabar la cita.") : fallo, ui::vbCritical,
                   QStringLiteral("Atención"));
        // After a failure the form stays open with its contents, so the user can try again.
        return;
    }
    QCoreApplication::processEvents();
    Limpia_Cita();
    // The agenda is redrawn only if the caller asked for it on opening, and after the commit, so
    // that it can read the new data.
    if (boRefrescaAgenda) frmAgenda().Muestra();
    Close();
}

void FrmCitas::Elimina_Cita() {
    if (cmbClientesB->currentText().isEmpty()) {
        ui::MsgBox(QStringLiteral("Ha de seleccionar el elemento a eliminar."), ui::vbExclamation,
                   QStringLiteral("Atención"));
        return;
    }
    if (ui::AskBeforeDestroying(QStringLiteral("¿Está seguro de eliminar la cita con ") + cmbClientesB->currentText() +
                       QStringLiteral("?"),
                   ui::vbYesNo | ui::vbQuestion, QStringLiteral("Atención")) == ui::vbYes &&
        ID_Cita > 0) {
        // The row is deleted from the file it was read from.
        const QString ruta = Ruta_Ano(Ano_Cita);
        // Starts as false, so a missing year file is reported like a failed delete.
        bool ok = false;
        if (QFileInfo::exists(ruta)) {
            db::Database base = db::Database::Open(ruta);
            ok = base.IsOpen() && base.Execute(QStringLiteral("DELETE FROM Cita WHERE ID = ?"), {qint64(ID_Cita)});
            base.Close();
        }
        db::Err::Clear();
        if (!ok) {
            ui::MsgBox(QStringLiteral("No se ha podido eliminar la cita."), ui::vbCritical, QStringLiteral("Atención"));
            return;
        }
    }
    // Reached after any answer to the question. Only an empty client name or a failed delete
    // leaves the form open.
    frmAgenda().Muestra();
    Close();
}

// Hands the client and vehicle pages over to the document form and closes when it accepts. It does
// not save or delete the appointment itself. The arguments are all texts, so a swapped pair would
// compile unnoticed; their order must be kept.
void FrmCitas::Pasar_A_Reparacion() {
    // The appointment stays open when the document on screen is kept.
    if (!frmUniversal().Entrada_Taller(cmbClientes->currentText(), txtNif->text(), txtCalle->text(), txtPoblacion->text(),
                                  txtProvincia->text(), txtCPostal->text(), txtTfno->text(),
                                  cmbMatricula->currentText(), txtMotor->text(), cmbMarca->currentText(),
                                  txtModelo->text(), txtTipo->text(), txtChasis->text(), txtColor->text()))
        return;
    Close();
}

// ------------------------------------------------------------------ lookups

void FrmCitas::Copia_Gemelo(QWidget* desde) {
    if (!boRecalcula) return;
    // The last branch takes any field not named before it as txtTfno, so a new pair needs its own
    // branches above it.
    QWidget* gemelo = desde == cmbMatriculaB ? static_cast<QWidget*>(cmbMatricula)
                      : desde == cmbMatricula ? static_cast<QWidget*>(cmbMatriculaB)
                      : desde == cmbClientesB ? static_cast<QWidget*>(cmbClientes)
                      : desde == cmbClientes  ? static_cast<QWidget*>(cmbClientesB)
                      : desde == txtTelefonoB ? static_cast<QWidget*>(txtTfno)
                                              : static_cast<QWidget*>(txtTelefonoB);
    // Writing to the twin fires the twin's own change signal; with the flag lowered, that does not
    // copy the text back.
    boRecalcula = false;
    Pon_Texto(gemelo, Texto(desde));
    boRecalcula = true;
}

void FrmCitas::Rellena_Datos_Vehiculo() {
    const QString matricula = cmbMatricula->currentText();
    if (matricula.isEmpty()) return;
    QString cliente;
    {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Aparatos.mdb")));
        if (!base.IsOpen()) {
            db::Err::Clear();
            return;
        }
        // Two rows are enough to tell a unique plate from a repeated one. The data is used only if
        // stepping past the first row reaches the end; MoveFirst then returns to that row for
        // reading.
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT * FROM Aparatos WHERE NSerie = ? LIMIT 2"), {matricula});
        bool uno = false;
        if (rs.IsOpen() && !rs.Eof()) {
            rs.MoveNext();
            uno = rs.Eof();
            rs.MoveFirst();
        }
        if (!uno) {
            rs.Close();
            base.Close();
            db::Err::Clear();
            return;
        }
        // A null here keeps what the user typed for these three fields, while engine, chassis and
        // colour below are overwritten in any case.
        if (!rs.FieldIsNull(QStringLiteral("Tipo"))) txtTipo->setText(rs.FieldText(QStringLiteral("Tipo")));
        if (!rs.FieldIsNull(QStringLiteral("Marca"))) cmbMarca->setEditText(rs.FieldText(QStringLiteral("Marca")));
        if (!rs.FieldIsNull(QStringLiteral("Modelo"))) txtModelo->setText(rs.FieldText(QStringLiteral("Modelo")));
        txtMotor->setText(rs.FieldText(QStringLiteral("Motor")));
        txtChasis->setText(rs.FieldText(QStringLiteral("Chasis")));
        txtColor->setText(rs.FieldText(QStringLiteral("Color")));
        cliente = rs.FieldText(QStringLiteral("Cliente"));
        rs.Close();
        base.Close();
    }
    // Replaces the client on screen with the vehicle's owner, in both client fields through the
    // twin copy. If that name is not in Clientes, the address fields keep their contents.
    cmbClientes->setEditText(cliente);
    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (ventas.IsOpen()) {
        db::Recordset rs = ventas.OpenRecordset(QStringLiteral("SELECT * FROM Clientes WHERE Nombre = ?"), {cliente});
        if (rs.IsOpen() && !rs.Eof()) {
            txtNif->setText(rs.FieldText(QStringLiteral("DNI")));
            txtCalle->setText(rs.FieldText(QStringLiteral("Calle")));
            txtPoblacion->setText(rs.FieldText(QStringLiteral("Población")));
            txtProvincia->setText(rs.FieldText(QStringLiteral("Provincia")));
            txtCPostal->setText(rs.FieldText(QStringLiteral("CPostal")));
            txtTfno->setText(rs.FieldText(QStringLiteral("Tfno1")));
        }
        rs.Close();
    }
    ventas.Close();
    db::Err::Clear();
}

void FrmCitas::Rellena_Datos_Cliente(QComboBox* campo) {
    const QString nombre = campo->currentText();
    // Cliente_Al_Entrar was set when the field gained the focus; an unchanged or empty name leaves
    // the data alone.
    if (nombre.isEmpty() || nombre == Cliente_Al_Entrar) return;
    bool hallado = false;
    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (ventas.IsOpen()) {
        db::Recordset rs = ventas.OpenRecordset(QStringLiteral("SELECT * FROM Clientes WHERE Nombre = ?"), {nombre});
        if (rs.IsOpen() && !rs.Eof()) {
            hallado = true;
            txtCalle->setText(rs.FieldText(QStringLiteral("Calle")));
            txtPoblacion->setText(rs.FieldText(QStringLiteral("Población")));
            txtProvincia->setText(rs.FieldText(QStringLiteral("Provincia")));
            txtCPostal->setText(rs.FieldText(QStringLiteral("CPostal")));
            txtNif->setText(rs.FieldText(QStringLiteral("DNI")));
            txtTfno->setText(rs.FieldText(QStringLiteral("Tfno1")));
        }
        rs.Close();
    }
    ventas.Close();
    db::Err::Clear();
    // An unknown client, or a database that does not open, blanks the address so that the previous
    // client's details are not saved under the new name.
    if (!hallado)
        for (QLineEdit* e : {txtCalle, txtPoblacion, txtProvincia, txtCPostal, txtNif, txtTfno}) e->clear();
    Rellena_Vehiculo_Cliente();
}

void FrmCitas::Rellena_Vehiculo_Cliente() {
    const QString nombre = cmbClientes->currentText();
    if (nombre.isEmpty()) return;
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Aparatos.mdb")));
    if (!base.IsOpen()) {
        db::Err::Clear();
        return;
    }
    db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT * FROM Aparatos WHERE Cliente = ?"), {nombre});
    bool varios = false, alguno = false;
    if (rs.IsOpen() && !rs.Eof()) {
        alguno = true;
        const QString primera = rs.FieldText(QStringLiteral("NSerie"));
        // Counts plates, not rows: several rows with the same plate still fill the form directly.
        // Rows without a plate do not count as another vehicle.
        const QVariant otra = base.Scalar(
            QStringLiteral("SELECT 1 FROM Aparatos WHERE Cliente = ? AND NSerie IS NOT NULL AND NSerie <> ? LIMIT 1"),
            {nombre, primera});
        varios = otra.isValid() && !otra.isNull();
        if (!varios) {
            cmbMatricula->setEditText(primera);
            txtTipo->setText(rs.FieldText(QStringLiteral("Tipo")));
            cmbMarca->setEditText(rs.FieldText(QStringLiteral("Marca")));
            txtModelo->setText(rs.FieldText(QStringLiteral("Modelo")));
            txtMotor->setText(rs.FieldText(QStringLiteral("Motor")));
            txtChasis->setText(rs.FieldText(QStringLiteral("Chasis")));
            txtColor->setText(rs.FieldText(QStringLiteral("Color")));
        }
    }
    rs.Close();
    base.Close();
    db::Err::Clear();
    // The choice is offered only after the database is closed. A client without vehicles leaves
    // the vehicle fields as they are.
    if (alguno && varios) Elige_Vehiculo_Cliente();
}

void FrmCitas::Elige_Vehiculo_Cliente() {
    FrmLocAparatos& loc = frmLocAparatos();
    // These are pointers to this form's own widgets, listed by position, and they must be set
    // before the selection starts. The colour field is not among them.
    loc.Destino_Cita = {nullptr, cmbMatricula, txtTipo, cmbMarca, txtModelo, txtMotor, txtChasis};
    loc.Selecciona_Cliente(cmbClientes->currentText(), QStringLiteral("2"));
}

void FrmCitas::Busca_Cliente_Telefono() {
    // Reads the client page's phone even when the basic page's field was left, since the twins
    // match. A match in either phone column sets only the client name, not the address; without a
    // match the name stays.
    const QString tfno = txtTfno->text();
    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (ventas.IsOpen()) {
        db::Recordset rs = ventas.OpenRecordset(
            QStringLiteral("SELECT Nombre FROM Clientes WHERE Tfno1 = ? OR Tfno2 = ?"), {tfno, tfno});
        if (rs.IsOpen() && !rs.Eof()) cmbClientes->setEditText(rs.FieldText(0));
        rs.Close();
    }
    ventas.Close();
    db::Err::Clear();
}
