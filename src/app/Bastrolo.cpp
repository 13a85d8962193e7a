// Bastrolo: the backup and restore copier. Garvendo writes the instruction
// file CopSec.ini in the program folder (line 1 the source folder, line 2
// the destination) and starts this program there; it copies the source tree
// into the destination and tells how it went. A path to another instruction
// file may be given as the only argument.

#include "platform/files/TextFile.h"
#include "utilities/CopiaCarpeta.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QStringList>

#include <cstdio>

namespace {

// CopSec.ini of the current folder, whatever the case of its name.
QString BastroloInstrucciones() {
    const QDir carpeta = QDir::current();
    const QStringList nombres = carpeta.entryList(QDir::Files | QDir::Hidden);
    for (const QString& n : nombres)
        if (n.compare(QLatin1String(copsec::kFichero), Qt::CaseInsensitive) == 0) return carpeta.filePath(n);
    return carpeta.filePath(QLatin1String(copsec::kFichero));
}

bool BastroloMismaCarpeta(const QString& a, const QString& b) {
    const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty()) return ca == cb;
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

bool BastroloConPantalla() {
    const QString p = QGuiApplication::platformName();
    return p != QLatin1String("offscreen") && p != QLatin1String("minimal");
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Bastrolo"));
    const QStringList args = app.arguments();
    const QString fichero = args.size() > 1 ? args.at(1) : BastroloInstrucciones();

    QString origen, destino, informe;
    QString titulo = QStringLiteral("Copia de seguridad");
    bool ok = false;
    if (!copsec::Lee_Instrucciones(fichero, origen, destino)) {
        informe = QStringLiteral("No se encuentran las instrucciones de la copia (") +
                  QDir::toNativeSeparators(fichero) + QStringLiteral("): no se ha copiado nada.");
    } else {
        // A restore copies a backup into the program folder, where this runs.
        const bool restaura = BastroloMismaCarpeta(destino, QFileInfo(fichero).absolutePath());
        if (restaura) titulo = QStringLiteral("Restauración de la copia de seguridad");
        const QString trabajo = restaura ? QStringLiteral("La restauración") : QStringLiteral("La copia");
        const copsec::Resultado r = copsec::Copia_Arbol(origen, destino);
        ok = r.ok;
        if (!r.error.isEmpty()) {
            informe = r.error + QStringLiteral(". No se ha copiado nada.");
        } else if (r.ok) {
            informe = trabajo + QStringLiteral(" se realizó con éxito: %1 ficheros copiados de %2 a %3.")
                                    .arg(r.copiados)
                                    .arg(QDir::toNativeSeparators(origen), QDir::toNativeSeparators(destino));
            // The running program keeps in memory the settings and the
            // program files it started with, which the restore replaced.
            if (restaura)
                informe += QStringLiteral(" Cierre Garvendo y vuelva a abrirlo para trabajar con lo restaurado.");
        } else {
            QStringList lista = r.fallidos.mid(0, 15);
            if (r.fallidos.size() > 15) lista << QStringLiteral("...");
            informe = trabajo + QStringLiteral(" no se completó: %1 ficheros copiados, y no se pudieron copiar "
                                               "(en uso o sin permiso) los siguientes, que quedan como estaban:\n")
                                    .arg(r.copiados) +
                      lista.join(u'\n');
        }
    }
    std::fputs(files::ToCp1252(titulo + QStringLiteral(": ") + informe + u'\n').constData(), ok ? stdout : stderr);
    if (BastroloConPantalla()) {
        QMessageBox caja(ok ? QMessageBox::Information : QMessageBox::Warning, titulo, informe, QMessageBox::NoButton);
        caja.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
        caja.exec();
    }
    return ok ? 0 : 1;
}
