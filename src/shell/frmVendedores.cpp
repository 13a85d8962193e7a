#include "shell/frmVendedores.h"

#include "common/Basico.h"
#include "common/Basico_Perfil.h"
#include "common/PasswordHash.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"

GARVENDO_FORM_IMPL(FrmVendedores, frmVendedores)

FrmVendedores::FrmVendedores() : ui::Form(QStringLiteral("frmVendedores"), true) {}

void FrmVendedores::Build(QWidget* top) {
    // The record's boxes come with the technicians' window itself; the
    // services below need none of them.
    SetCaption(QStringLiteral("Técnicos"));
}

// ------------------------------------------------------------------ services

bool FrmVendedores::Tiene_Permiso(const QString& Perfil, int iPos) const {
    return Basico::Perfil_Permite(Perfil, iPos);
}

QString FrmVendedores::Encripta_ASCII(const QString& Cadena) const {
    QStringList numeros;
    for (const QChar c : Cadena) {
        const QByteArray code = files::ToCp1252(QString(c));
        const int ansi = code.isEmpty() ? 0 : static_cast<unsigned char>(code.at(0));
        numeros << QString::number(kConstanteASCII - ansi);
    }
    return numeros.join(u'.');
}

QString FrmVendedores::Devuelve_Nif(const QString& Vendedor) {
    QString result;
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (base.IsOpen()) {
        const QVariant dni = base.Scalar(QStringLiteral("SELECT Dni FROM Vendedores WHERE Nombre = ?"), {Vendedor});
        if (!dni.isNull()) result = dni.toString();
    }
    base.Close();
    db::Err::Clear();
    return result;
}

QString FrmVendedores::StoredPassword(const QString& typed) { return passwords::Hash(typed); }

bool FrmVendedores::PasswordMatches(const QVariant& stored, const QString& typed, bool* oldForm) const {
    if (oldForm) *oldForm = false;
    if (stored.isNull()) return true;
    const QString text = stored.toString();
    if (passwords::IsHash(text)) return passwords::Verify(text, typed);
    // The old stored form: digits and dots only (or the empty text).
    for (const QChar c : text)
        if (c != u'.' && !c.isDigit()) return false;
    if (Encripta_ASCII(typed) != text) return false;
    if (oldForm) *oldForm = true;
    return true;
}
