#pragma once
// The client record ("Clientes"): one client of table Clientes of Ventas.mdb
// for editing, or an empty record for a new one; its save and delete with
// their checks and the bank-account check digits; and the client services
// that other windows call without showing it (lookups by name or e-mail,
// the party to invoice, the highest code, the schema step).
//
// The window lives in frmClientes.cpp, the save, delete and account check in
// frmClientes_Graba.cpp, the services in frmClientes_Servicios.cpp.

#include "platform/ui/Form.h"
#include "common/Basico_Perfil.h"

#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace db { class Database; }

class FrmClientes : public ui::Form {
public:
    FrmClientes();

    // The code of the stored client to show; "" for a new client. Every
    // opener sets it before showing the window; it survives the close.
    QString codigo;

    // Shows the stored client named by `codigo`, or an empty new client with
    // the next code proposed (where codes are automatic).
    void Muestra();

    // Opens the window on the client with that name (a new client with the
    // name typed in when no client carries it; an empty new client for "").
    void Entrar(int iMision_Entrada, const QString& Nombre_Cliente);

    // ---- Save, delete and the account check ----

    // Aceptar / F6: checks and stores the client. A new client leaves the
    // window on a fresh new client; a stored one closes the window.
    void Graba_Cliente();
    // Borrar: deletes the stored client after a question.
    void Borra_Cliente();
    // Pads the four account boxes with zeros, joins them and tests the check
    // digits; asks whether to go on when they are wrong. True to go on.
    bool Comprueba_Cuenta_Bancaria();
    // The two check digits of the Spanish 20-digit account code, from the
    // 8 characters of entity and office and the 10 of the account number.
    static QString Calcula_Digitos_Control(const QString& entidadOficina, const QString& cuenta);
    // The account joined by the last check ("" when the four boxes are empty).
    const QString& Cuenta_Unida() const { return cuentaUnida_; }

    // ---- Services (the window need not be loaded) ----

    // One column of the first client whose Nombre equals the argument (the
    // database's comparison, which ignores case); "" when none or Null.
    QString Devuelve_Codigo(const QString& Nombre);
    QString Devuelve_Codigo_Cliente(const QString& Nombre_Cliente);
    QString DevuelveCodigo(const QString& Cliente);
    QString CodProv(const QString& Cliente);
    // Leaves a database failure in db::Err for the caller.
    QString Devuelve_Nif(const QString& Nombre);
    QString Devuelve_Ciudad(const QString& Nombre_Cliente);
    QString Devuelve_Direccion(const QString& Nombre_Cliente);
    QString Devuelve_EMail(const QString& Nombre_Cliente);
    // The Nombre of the first client with that e-mail address.
    QString Devuelve_Nombre_Segun_EMail(const QString& EMail);
    // The party to invoice for a client: its FacturarA, or the name itself
    // when that is empty or the client is unknown.
    QString FacturarA(const QString& Cliente);
    bool Existe_Cliente(const QString& Nombre_Cliente);
    // The greatest numeric value of the client codes (0 when none).
    long Max_Codigo_Cliente();
    // The same on an open Ventas.mdb (0 when none, negative or unreadable),
    // before rounding.
    static double Max_Codigo_En(db::Database& base);
    // The code number of the next client on an open Ventas.mdb: the greatest
    // code plus 1, made whole (halves to the even one). Codes whose next one
    // would not fit a 32-bit whole number ("1e308" typed by hand ...) take no
    // part, so they never stop the numbering; 1 when no other code counts.
    static long Siguiente_Codigo_En(db::Database& base);
    // A code number written with the mask of automatic codes ("000" gives
    // 042 for 42); the plain number with an empty mask.
    static QString Formatea_Codigo(long numero, const QString& mascara);

    // Schema step: the client types (seeded with "Aseguradora" when the
    // table is new), the client's type and party to invoice, and the party
    // to invoice on the document headers of the yearly databases.
    // Runs without building the window; any number of times.
    // Without Con_Anos only Ventas.mdb (the upgrade pass: the yearly files
    // catch up apart, through FacturarA_Ano).
    void Actualiza_Tipos_Clientes_Y_FacturarA(bool Con_Anos = true);
    // The party to invoice on the document headers of one yearly file.
    static void FacturarA_Ano(db::Database& base);

    // ---- Links to windows built elsewhere ----
    // The permission profile of the technician at work (the login's; "" allows all);
    // position 6 governs saving and deleting clients.
    std::function<QString()> PerfilActual = [] { return Basico::Perfil_Actual; };
    // Runs in place of the surcharge assistant of the sales print layouts
    // when set (frmAsistRec otherwise).
    std::function<void()> AsistenteRecargo;
    // Opens the editor of the client types (table Tipos_Clientes).
    std::function<void()> EditorTiposClientes;

protected:
    void Build(QWidget* top) override;
    void Load() override;
    void Unload() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    friend class ClientesFocusFilter;
    void Rellena_Formas_Pago();
    void Rellena_Tipos_Clientes();
    void Reparte_Cuenta_Bancaria(const QString& cuenta);
    void Situa_Codigo(bool visible);
    void Foco_Codigo();
    bool Valida_Campos();
    bool Tiene_Permiso_Clientes();
    void Vehiculos();
    void Cambia_Recargo();
    QString LookupByName(const QString& column, const QString& name, bool keepError = false);

    long Puntero_Maximo_Codigo = 0;
    bool boMostrado = false;
    QString cuentaUnida_;
    QString codigoPropuesto_;   // the code proposed for the new client shown

    QLabel* lblCodigo = nullptr;
    QLabel* lblNombre = nullptr;
    QLabel* lblNif = nullptr;
    QLineEdit* txtCodigo = nullptr;
    QLineEdit* txtNombre = nullptr;
    QLineEdit* txtNif = nullptr;
    QLineEdit* txtCalle = nullptr;
    QLineEdit* txtCPostal = nullptr;
    QLineEdit* txtPoblacion = nullptr;
    QLineEdit* txtProvincia = nullptr;
    QLineEdit* txtTfno1 = nullptr;
    QLineEdit* txtTfno2 = nullptr;
    QLineEdit* txtMovil = nullptr;
    QLineEdit* txtFax = nullptr;
    QLineEdit* txtEMail = nullptr;
    QComboBox* txtFPago = nullptr;
    QLineEdit* txtEntidad = nullptr;
    QLineEdit* txtOficina = nullptr;
    QLineEdit* txtDC = nullptr;
    QLineEdit* txtCta = nullptr;
    QLineEdit* txtBanco = nullptr;
    QLineEdit* txtCodProv = nullptr;
    QPlainTextEdit* txtObservaciones = nullptr;
    QComboBox* cmbTipo = nullptr;
    QLineEdit* txtFacturarA = nullptr;
    QCheckBox* chRecargo = nullptr;
    QPushButton* command3 = nullptr;   // Borrar
    QPushButton* command6 = nullptr;   // Restaurar
};

GARVENDO_FORM(FrmClientes, frmClientes)
