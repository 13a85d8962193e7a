#include "shell/frmAcceso.h"

#include "common/Basico.h"
#include "common/Basico_Sesion.h"
#include "data/Indices.h"
#include "data/Instalacion.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "shell/MDIPrinc.h"
#include "shell/frmVendedores.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

GARVENDO_FORM_IMPL(FrmAcceso, frmAcceso)

namespace {

QString AccesoVentasPath() { return Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")); }

void AccesoYield() { QCoreApplication::processEvents(); }

}  // namespace

FrmAcceso::FrmAcceso() : ui::Form(QStringLiteral("frmAcceso"), false) {}

// ------------------------------------------------------------------ start

void FrmAcceso::Entrar() {
    AccesoYield();
    FrmMDIPrinc::Conecta_Servidor();
    // Scratch files of a creation cut short go; a new installation gets its
    // master database (a damaged one is named, and built again when there is
    // no copy to restore it from).
    Instalacion::Limpia_Temporales();
    if (!Instalacion::Prepara_Ventas() && !Instalacion::Ventas_Utilizable()) {
        // A damaged master database kept for its rolling copy is offered for
        // restoring now: without it nobody could log in to reach the main
        // window's own check.
        bases::Rota_Copias_Base(QStringLiteral("Ventas.mdb"));
    }
    AccesoYield();
    // The schema upgrade, as a data service: nothing here makes a window.
    actualizacion::Actualiza_Mod();
    // The lookup indexes of the master files (nothing to do once made).
    Indices::Indices_Maestros();
    AccesoYield();
    Lista_Tecnicos();
    AccesoYield();
}

void FrmAcceso::Lista_Tecnicos() {
    entrado_ = false;
    QStringList nombres;
    bool leido = false;
    int error = 0;
    db::Err::Clear();
    db::Database base = db::Database::Open(AccesoVentasPath());
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT Nombre FROM Vendedores"));
        if (rs.IsOpen() && !db::Err::Failed()) {
            leido = true;
            for (; !rs.Eof(); rs.MoveNext()) {
                const QVariant nombre = rs.Field(QStringLiteral("Nombre"));
                if (!nombre.isNull()) nombres << nombre.toString();
            }
        }
        rs.Close();
    }
    error = db::Err::Number();
    base.Close();
    db::Err::Clear();
    AccesoYield();

    if (!leido) {
        // Without the technicians nobody can be checked: the program does not start.
        const QString motivo =
            error == db::errLocked
                ? QStringLiteral("La base de datos Ventas.mdb está bloqueada por otro puesto. "
                                 "Inténtelo de nuevo en unos momentos.")
                : QStringLiteral("No se puede leer la tabla de técnicos de la base de datos Ventas.mdb.");
        ui::MsgBox(motivo + QStringLiteral("\r\nEl programa se cerrará."), ui::vbCritical,
                   QStringLiteral("Atención"));
        Basico::Termina_Programa();
        return;
    }

    if (nombres.isEmpty()) {
        // No technician has a name: no login, every right.
        Basico::Usuario_Actual.clear();
        Basico::Perfil_Actual.clear();
        Muestra_Principal();
        return;
    }

    Widget();
    List1->clear();
    List1->addItems(nombres);
    List1->setCurrentRow(0);
    txtPassword->clear();
    // Centred across the screen, at a third of the free height from the top.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect pantalla = screen->geometry();
        QWidget* frame = Frame();
        frame->adjustSize();
        const QSize size = frame->frameGeometry().size();
        frame->move(pantalla.x() + (pantalla.width() - size.width()) / 2,
                    pantalla.y() + (pantalla.height() - size.height()) / 3);
    }
    Show();
}

// ------------------------------------------------------------------ window

void FrmAcceso::Build(QWidget* top) {
    SetCaption(QStringLiteral("Acceso a Garvendo"));
    auto* main = new QVBoxLayout(top);

    auto* label1 = new QLabel(QStringLiteral("&Usuario:"), top);
    label1->setObjectName(QStringLiteral("Label1"));
    List1 = new QListWidget(top);
    List1->setObjectName(QStringLiteral("List1"));
    label1->setBuddy(List1);
    main->addWidget(label1);
    main->addWidget(List1, 1);

    auto* label2 = new QLabel(QStringLiteral("&Password:"), top);
    label2->setObjectName(QStringLiteral("Label2"));
    txtPassword = new QLineEdit(top);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    label2->setBuddy(txtPassword);
    main->addWidget(label2);
    main->addWidget(txtPassword);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("Aceptar"), top);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setToolTip(QStringLiteral("Entrar en el programa (F6)"));
    ok->setAutoDefault(false);
    auto* salir = new QPushButton(QStringLiteral("Salir"), top);
    salir->setObjectName(QStringLiteral("Command7"));
    salir->setToolTip(QStringLiteral("Salir del programa (Esc)"));
    salir->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(salir);
    main->addLayout(buttons);

    QObject::connect(List1, &QListWidget::itemClicked, top, [this] { txtPassword->setFocus(); });
    QObject::connect(List1, &QListWidget::itemDoubleClicked, top, [this] { Valida_Acceso(); });
    QObject::connect(ok, &QPushButton::clicked, top, [this] { Valida_Acceso(); });
    QObject::connect(salir, &QPushButton::clicked, top, [this] { Close(); });

    SetSize(4200, 4300);
}

void FrmAcceso::Activate() {
    if (txtPassword) txtPassword->setFocus();
}

void FrmAcceso::Unload() {
    // Closed before anybody logged in: no window of the program remains.
    if (!entrado_) Basico::Termina_Programa();
}

bool FrmAcceso::KeyPress(int key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter in the list moves on to the password; the login runs at its release.
        if (List1 && List1->hasFocus()) txtPassword->setFocus();
    }
    ArmKey(key);
    return key == Qt::Key_F6 || key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool FrmAcceso::KeyUp(int key, Qt::KeyboardModifiers) {
    return AcceptCancelOnRelease(key, [this] { Valida_Acceso(); }, true);
}

// ------------------------------------------------------------------ login

void FrmAcceso::Valida_Acceso() {
    if (!List1 || entrado_) return;
    QListWidgetItem* item = List1->currentItem();
    if (!item) return;
    const QString nombre = item->text();
    const QString escrito = txtPassword->text();

    // The selected technician's row; the first one in table order when two
    // share the name. A row that cannot be read abandons the attempt.
    db::Err::Clear();
    db::Database base = db::Database::Open(AccesoVentasPath());
    if (!base.IsOpen()) {
        db::Err::Clear();
        return;
    }
    db::Recordset rs =
        base.OpenRecordset(QStringLiteral("SELECT Password, Perfil FROM Vendedores WHERE Nombre = ?"), {nombre});
    if (db::Err::Failed() || !rs.IsOpen() || rs.Eof()) {
        rs.Close();
        base.Close();
        db::Err::Clear();
        return;
    }
    const QVariant guardado = rs.Field(QStringLiteral("Password"));
    const QVariant perfil = rs.Field(QStringLiteral("Perfil"));
    rs.Close();

    bool formaAntigua = false;
    if (!frmVendedores().PasswordMatches(guardado, escrito, &formaAntigua)) {
        base.Close();
        db::Err::Clear();
        ui::MsgBox(QStringLiteral("El password no es válido."), ui::vbExclamation, QStringLiteral("Atención"));
        if (txtPassword) txtPassword->setFocus();
        return;
    }
    if (formaAntigua) {
        // The old stored form is accepted this once and replaced by a hash;
        // the row is rewritten only if nobody changed it meanwhile.
        base.Execute(QStringLiteral("UPDATE Vendedores SET [Password] = ? WHERE Nombre = ? AND [Password] = ?"),
                     {FrmVendedores::StoredPassword(escrito), nombre, guardado.toString()});
    }
    base.Close();
    db::Err::Clear();

    Basico::Usuario_Actual = nombre;
    Basico::Perfil_Actual = perfil.isNull() ? QString() : perfil.toString();
    Comprueba_Permisos_Totales();
    entrado_ = true;

    if (!Muestra_Principal()) return;
    // What the profile forbids is hidden; then the used-vehicle group of the
    // classic bar is shown.
    MDIPrinc().Muestra_Opciones();
    MDIPrinc().Muestra_Compraventa();
    Close();
}

void FrmAcceso::Comprueba_Permisos_Totales() {
    if (!Basico::Perfil_Actual.contains(u'0')) return;

    // A table that cannot be read widens nothing.
    bool completo = true;
    db::Err::Clear();
    db::Database base = db::Database::Open(AccesoVentasPath());
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT Perfil FROM Vendedores"));
        if (rs.IsOpen() && !db::Err::Failed()) {
            completo = false;
            for (; !rs.Eof(); rs.MoveNext()) {
                const QVariant perfil = rs.Field(QStringLiteral("Perfil"));
                if (perfil.isNull() || !perfil.toString().contains(u'0')) {
                    completo = true;
                    break;
                }
            }
        }
        rs.Close();
    }
    base.Close();
    db::Err::Clear();
    if (completo) return;

    Basico::Perfil_Actual.replace(u'0', u'1');
    ui::MsgBox(QStringLiteral("El técnico actual entró con permisos totales, al no existir ningún técnico con "
                              "permisos totales.\r\nCree un técnico con permisos totales para que funcionen "
                              "correctamente los perfiles."),
               ui::vbExclamation, QStringLiteral("Atención"));
}

bool FrmAcceso::Muestra_Principal() {
    MDIPrinc().Muestra();
    return !Basico::Fin_Programa;
}
