#pragma once
// Technicians, who are also the program's users: the record window
// "Técnicos" (data, permission profile and password of each technician) and
// the services around technicians that the rest of the program calls
// without showing it (permission test, password check, next code, tax id,
// postal codes).

#include "platform/ui/Form.h"

#include <QString>
#include <QVariant>
#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QWidget;
namespace db { class Database; }

class FrmVendedores : public ui::Form {
public:
    FrmVendedores();

    // The boxes txtFields(0) to txtFields(20); 13 and 14 do not exist.
    static constexpr int kCampos = 21;
    // Column of each box.
    static const char* const kColumnas[kCampos];

    // ---- Services: they touch no control and do not build the window ----

    // Permission test of a profile: True when the position (1 to 10) is
    // allowed, that is when the profile is "", shorter than the position, or
    // holds "1" there. Any other character refuses.
    bool Tiene_Permiso(const QString& Perfil, int iPos) const;

    // The old stored form of a password: one number per character (the
    // scramble constant minus the character's Windows-1252 code) joined by
    // "."; "" for "". Only read back, to accept such a stored value once
    // before it is replaced by a hash; new passwords are never stored so.
    QString Encripta_ASCII(const QString& Cadena) const;

    // The tax id (Dni) of the first technician with that name; "" when there
    // is none, when it is Null or when the table cannot be read.
    QString Devuelve_Nif(const QString& Vendedor);

    // The form a typed password is stored in (Vendedores.Password): a salted
    // slow hash. A Null column means no password; this never gives Null.
    static QString StoredPassword(const QString& typed);

    // Checks a typed password against the stored Password column. Null: no
    // password, anything typed passes. A hash: the typed text must give it.
    // Any other text is taken as the old stored form, compared with
    // Encripta_ASCII of the typed text; `oldForm` then tells the caller to
    // store the hash in its place.
    bool PasswordMatches(const QVariant& stored, const QString& typed, bool* oldForm = nullptr) const;

    // The scramble constant of the old stored form.
    static constexpr int kConstanteASCII = 5683;

    // The next free code after the highest stored one (by numeric value),
    // with at least three digits; "001" with no technicians. With
    // installation flag 3 at 1 the technicians without a code get one first,
    // in table order. Runs in the caller's write transaction.
    static QString Siguiente_Codigo(db::Database& ventas);

    // ---- Services that work on the window's boxes (they build it) ----

    // Proposes the next free code in the hidden code box (Siguiente_Codigo
    // in its own write transaction).
    void Maximo();
    // Town and province from CPostal.mdb for a five-digit postal code.
    void Localiza_Codigo();

    // ---- Openers ----

    // New-technician mode: every box empty and enabled, all ten rights
    // ticked, empty password boxes, the next code proposed ("&Alta de
    // Técnicos", command 50).
    void Nuevo();
    // Change mode on the technician with that code (the locator). With
    // `cerrarAntes` the window is built afresh first. Needs administration.
    void Abre(const QString& Codigo, bool cerrarAntes);

    // ---- The record ----

    // Shows the technician of that code; nothing when there is none. The
    // password boxes stay empty: a stored password is never shown.
    void Muestra(const QString& LitCod);
    // The save (Aceptar, F6). True when the technician was written.
    bool Aceptar();
    // Deletes the technician of the code box; asks nothing. True when the
    // deletion ran (whether or not a row had that code).
    bool Borrar();
    // The Restaurar/Borrar picture: Restaurar empties the boxes but the
    // code; Borrar asks and deletes.
    void Restaura_O_Borra();

    // True in change mode (cmdAdd "&Modificar").
    bool Modo_Modificar() const;
    QString Texto(int i) const;
    void Pon_Texto(int i, const QString& text);
    QCheckBox* Permiso(int p) const;   // position 1 to 10
    QLineEdit* Password() const { return txtPassword; }
    QLineEdit* RePassword() const { return txtRePassword; }

protected:
    void Build(QWidget* top) override;
    void Load() override;
    void Activate() override;
    bool KeyPress(int key, Qt::KeyboardModifiers mods) override;
    bool KeyUp(int key, Qt::KeyboardModifiers mods) override;

private:
    friend class VendedoresFocusFilter;
    void Muestra_Permisos(const QString& perfil);
    QString Devuelve_Perfil() const;
    void Graba_Codigo_Postal();
    void Modo_Nuevo();
    bool Administra(const QString& accion);

    std::array<QWidget*, kCampos> txtFields{};
    std::array<QCheckBox*, 10> chPermisos{};
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtRePassword = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* command1 = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* command3 = nullptr;   // Borrar
    QPushButton* command6 = nullptr;   // Restaurar
};

GARVENDO_FORM(FrmVendedores, frmVendedores)
