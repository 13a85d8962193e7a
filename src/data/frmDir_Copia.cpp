/*
 * Carries one database file onto numbered diskettes and back, talking to the user through message
 * boxes. The FrmDirCopia members differ in the Miembro they fill in (file, tag and texts) and hand
 * it to Graba or Restaura, which do the work. Graba splits the file into volumes in the data
 * folder, then copies one volume and an index to each diskette. Restaura goes the other way: it
 * collects the volumes in the data folder and joins them as its last step. The tag in the index
 * ties the two together, since Restaura accepts a diskette by it. A step that fails ends the run
 * with false.
 */
#include "data/frmDir_Copia.h"
#include "platform/files/FileError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "common/Basico.h"
#include "data/Particion.h"
#include "platform/db/Database.h"
#include "platform/files/Drives.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"

namespace copia {

namespace {

const QString kCopiaAtencion = QStringLiteral("Atención");

// The folder standing for drive A:, "" when none is named or it is missing.
QString CopiaUnidad() {
    // Looked up afresh at each call, so a drive that appears or goes between two prompts is
    // noticed.
    const QString folder = files::DriveFolder(QStringLiteral("A"));
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

QString CopiaEnUnidad(const QString& name) { return files::DrivePath(QStringLiteral("a:\\") + name); }

void CopiaFallo(const Miembro& m) {
    if (!m.fallo.isEmpty()) ui::MsgBox(m.fallo, ui::vbCritical, kCopiaAtencion);
}

void CopiaError(const Miembro& m, const QString& description) {
    ui::MsgBox(description, m.estiloError, m.tituloError);
}

// Copies whole under a temporary name, so a full or pulled diskette never
// holds half a volume under the volume's name.
bool CopiaEntera(const QString& from, const QString& to, QString& error) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("No se puede leer %1: %2").arg(QDir::toNativeSeparators(from), files::DescribeError(in));
        return false;
    }
    QSaveFile out(to);
    // With the fallback on, QSaveFile could write straight into the target where no temporary file
    // can be made, and a broken copy would then stand under the volume's name.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("No se puede escribir %1: %2").arg(QDir::toNativeSeparators(to), files::DescribeError(out));
        return false;
    }
    // Reads up to 1 << 20 = 1,048,576 bytes at a time, so a volume of 1,000,000 bytes goes through
    // in one pass.
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        // A failing read returns nothing without reaching the end; without this break the loop
        // could spin forever.
        if (chunk.isEmpty() && in.error() != QFile::NoError) break;
        if (out.write(chunk) != chunk.size()) break;
    }
    // The read error is tested first, so commit is not reached after a bad read and the temporary
    // file is dropped when out is destroyed. After a failed write commit itself returns false,
    // which is why the loop may just break.
    if (in.error() != QFile::NoError || !out.commit()) {
        error = QStringLiteral("No se puede escribir %1: %2").arg(QDir::toNativeSeparators(to), files::DescribeError(out));
        return false;
    }
    return true;
}

// Splits the file while no other workstation can write to it.
long CopiaDivide(const Miembro& m, QString& error) {
    db::Database base;
    if (m.fichero.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive)) {
        db::Err::Clear();
        base = db::Database::Open(Basico::Ruta_Fichero(m.fichero));
        // The transaction writes nothing; it is opened for its lock on the database. A lock held
        // elsewhere ends the backup here, with 0 volumes and a message for Graba to show.
        if (base.IsOpen() && !base.BeginTrans()) {
            const bool locked = db::Err::Number() == db::errLocked;
            base.Close();
            if (locked) {
                db::Err::Clear();
                error = QStringLiteral("La base de datos %1 está en uso en otro puesto; inténtelo más tarde.").arg(m.fichero);
                return 0;
            }
        }
        db::Err::Clear();
    }
    const long partes = Particion::Divide_Fichero(m.fichero, Particion::kTamanoVolumen, &error);
    // Nothing was changed, so the rollback just gives the lock back once the volumes are cut.
    if (base.IsOpen()) {
        base.Rollback();
        base.Close();
        db::Err::Clear();
    }
    return partes;
}

}  // namespace

// On failure partes and marca keep their former values. A file holding "3" and "Gral" gives 3 and
// Gral; with one line alone the tag comes back empty.
bool Lee_Num_Parts(const QString& path, long& partes, QString& marca) {
    QStringList lines;
    if (path.isEmpty() || !files::ReadLines(path, lines) || lines.isEmpty()) return false;
    partes = static_cast<long>(Basico::Val(lines.value(0)));
    marca = lines.value(1).trimmed();
    return true;
}

bool Graba(const Miembro& m) {
    QString error;
    const long partes = CopiaDivide(m, error);
    // Volumes count from 1, so anything lower means the split failed and error says why.
    if (partes < 1) {
        CopiaError(m, error);
        return false;
    }
    const int seguir =
        ui::MsgBox(QStringLiteral("Asegúrese de disponer de ") + QString::number(partes) +
                       QStringLiteral(" diskette(s) vacíos. ¿Continuar?"),
                   ui::vbYesNo + ui::vbQuestion, kCopiaAtencion);
    if (seguir != ui::vbYes) {
        CopiaFallo(m);
        return false;
    }
    for (long n = 1; n <= partes; ++n) {
        const int ok = ui::MsgBox(QStringLiteral("Introduzca el diskette ") + QString::number(n),
                                  ui::vbOKCancel + ui::vbExclamation, m.tituloDiskette);
        if (ok != ui::vbOK) {
            CopiaFallo(m);
            return false;
        }
        // Tested after each prompt, since the drive may be missing for one diskette and there for
        // the next. The member's own failure text wins; the plain description serves members
        // without one.
        if (CopiaUnidad().isEmpty()) {   // no drive A:, as with no diskette in it
            if (m.fallo.isEmpty())
                CopiaError(m, QStringLiteral("La unidad A: no está disponible."));
            else
                CopiaFallo(m);
            return false;
        }
        const QString volumen = Particion::Nombre_Volumen(n);
        if (!CopiaEntera(Basico::Ruta_Fichero(volumen), CopiaEnUnidad(volumen), error)) {
            CopiaError(m, error);
            return false;
        }
        // The index follows the volume, so a diskette is tagged once its volume is whole. Each one
        // carries the same count and tag, which lets Restaura check whichever is put in.
        files::ItemWriter index;
        index.Number(partes);
        index.Line(m.marca);
        if (!index.Save(CopiaEnUnidad(QStringLiteral("Num_Parts")))) {
            CopiaError(m, QStringLiteral("No se puede escribir el índice de la copia en la unidad A:."));
            return false;
        }
    }
    if (!m.exito.isEmpty()) ui::MsgBox(m.exito, ui::vbInformation, kCopiaAtencion);
    return true;
}

bool Restaura(const Miembro& m) {
    long partes = 0;
    QString marca;
    // Waits until the diskette holding volume n of this backup is in the
    // drive; false when the user gives up (or there is no drive).
    auto espera = [&](long n) {
        const QString volumen = Particion::Nombre_Volumen(n);
        // marca starts empty, so diskette 1 is asked for at least once. Later volumes are asked
        // for only when their file is not there: if the folder standing for A: holds 1.par, 2.par
        // and 3.par with a matching index, there is one prompt and the other two follow by
        // themselves.
        while (!(marca == m.marca && !CopiaUnidad().isEmpty() && QFileInfo(CopiaEnUnidad(volumen)).isFile())) {
            const QString prompt = QStringLiteral("Introduzca el diskette nº ") + QString::number(n);
            if (ui::MsgBox(prompt, ui::vbOKCancel + ui::vbExclamation, kCopiaAtencion) != ui::vbOK) {
                CopiaFallo(m);
                return false;
            }
            if (CopiaUnidad().isEmpty()) {
                if (m.fallo.isEmpty())
                    CopiaError(m, QStringLiteral("La unidad A: no está disponible."));
                else
                    CopiaFallo(m);
                return false;
            }
            // The index is read only when the wanted volume is present. A diskette with another
            // number or another tag is no error; the loop simply asks again.
            if (QFileInfo(CopiaEnUnidad(volumen)).isFile() &&
                !Lee_Num_Parts(CopiaEnUnidad(QStringLiteral("Num_Parts")), partes, marca)) {
                CopiaError(m, QStringLiteral("No se puede leer el índice de la copia (Num_Parts) en la unidad A:."));
                return false;
            }
        }
        return true;
    };
    // Run ahead of the loop because the count is not known until the first index is read. The
    // loop's own call for volume 1 then passes without a second prompt.
    if (!espera(1)) return false;
    const long total = partes;   // as diskette 1 says
    for (long n = 1; n <= total; ++n) {
        if (!espera(n)) return false;
        QString error;
        const QString volumen = Particion::Nombre_Volumen(n);
        if (!CopiaEntera(CopiaEnUnidad(volumen), Basico::Ruta_Fichero(volumen), error)) {
            CopiaError(m, error);
            return false;
        }
    }
    QString error;
    // The first step that touches the database file. The returns above leave it as it was, though
    // volumes already copied stay in the data folder.
    if (!Particion::Une_Fichero(m.fichero, partes, Particion::kTamanoVolumen, &error)) {
        CopiaError(m, error);
        return false;
    }
    if (!m.exito.isEmpty()) ui::MsgBox(m.exito, ui::vbInformation, kCopiaAtencion);
    return true;
}

}  // namespace copia

namespace {

const QString kCopiaPrograma = QStringLiteral("Garvendo");

copia::Miembro CopiaBase(QString fallo, QString exito) {
    copia::Miembro m;
    m.fichero = QStringLiteral("Ventas.mdb");
    m.marca = QStringLiteral("Gral");
    m.fallo = std::move(fallo);
    m.exito = std::move(exito);
    m.tituloDiskette = QStringLiteral("Atención");
    m.estiloError = ui::vbOKOnly;
    m.tituloError = kCopiaPrograma;
    return m;
}

// Starts from the master database's settings and replaces file and tag: 2024 gives 2024.mdb and
// the tag "2024", which must match the index's second line exactly.
copia::Miembro CopiaAno(int ano, QString fallo, QString exito) {
    copia::Miembro m = CopiaBase(std::move(fallo), std::move(exito));
    m.fichero = QString::number(ano) + QStringLiteral(".mdb");
    m.marca = QString::number(ano);
    return m;
}

}  // namespace

void FrmDirCopia::GrabaBase() {
    copia::Graba(CopiaBase(QStringLiteral("No se grabó correctamente la base actual."),
                      QStringLiteral("La Base de Datos Actual, fue copiada correctamente.")));
}

// iAno must be set beforehand; its starting value 0 would name 0.mdb.
void FrmDirCopia::Copiar() {
    copia::Graba(CopiaAno(iAno, QStringLiteral("No se copió correctamente el año seleccionado."),
                     QStringLiteral("El año seleccionado, fue copiado correctamente.")));
}

void FrmDirCopia::RestauraBase() {
    copia::Restaura(CopiaBase(QStringLiteral("No se restauró correctamente la base."),
                         QStringLiteral("La Base de Datos Actual, fue restaurada correctamente.")));
}

void FrmDirCopia::RestauraAno() {
    copia::Miembro m = CopiaAno(iAno, QStringLiteral("No se restauró correctamente el año seleccionado."),
                           QStringLiteral("El año seleccionado, fue restaurado correctamente."));
    // Error descriptions get the critical icon and the "Atención" title here, in place of the
    // plain box that CopiaBase sets.
    m.estiloError = ui::vbCritical;
    m.tituloError = QStringLiteral("Atención");
    copia::Restaura(m);
}
