#pragma once
// Technicians, who are also the program's users: the record window
// "Técnicos" and the services around technicians that the rest of the
// program calls without showing it (permission test, password check, tax id).

#include "platform/ui/Form.h"

#include <QString>
#include <QVariant>

class FrmVendedores : public ui::Form {
public:
    FrmVendedores();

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

protected:
    void Build(QWidget* top) override;
};

GARVENDO_FORM(FrmVendedores, frmVendedores)
