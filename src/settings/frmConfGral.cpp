#include "settings/frmConfGral.h"

#include "common/Basico.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"

#include <QDir>
#include <QWidget>

GARVENDO_FORM_IMPL(FrmConfGral, frmConfGral)

FrmConfGral::FrmConfGral() : ui::Form(QStringLiteral("frmConfGral"), true) {}

namespace {

void MakeProgramFolderCurrent() {
    QDir::setCurrent(files::ProgramFolder());
}

}  // namespace

QString FrmConfGral::Ruta_Servidor() {
    if (!RutaDef.isEmpty()) return RutaDef;
    MakeProgramFolderCurrent();
    QString folder = files::ProgramFolder();
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\')) folder += u'/';
    RutaDef = folder;
    return RutaDef;
}

void FrmConfGral::ApplyDataFolder(const QString& folderText) {
    // Written before the change, so it lands in the previous data folder.
    files::WriteLines(Basico::Ruta_Fichero(QStringLiteral("Conf_Red.ini")), QStringList{folderText});
    RutaDef = folderText;
    MakeProgramFolderCurrent();
}

void FrmConfGral::Build(QWidget*) {
    SetCaption(QStringLiteral("Configruaciones Generales"));
}
