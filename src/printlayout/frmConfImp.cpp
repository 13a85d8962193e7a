#include "printlayout/frmConfImp.h"

#include "common/Basico.h"
#include "common/frmFoto.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

GARVENDO_FORM_IMPL(FrmConfImp, frmConfImp)

namespace {
// The picture chooser hands the logo back here; the preview is redrawn then
// and when the chooser closes.
const bool kConfImpRecibeFoto = [] {
    FrmFoto::Destino destino;
    destino.muestra = [](const QString& path) {
        if (auto* label = frmConfImp().Ctl<QLabel>(QStringLiteral("lblRuta"))) label->setText(path);
        frmConfImp().Nuevo_Dibuja();
    };
    destino.al_cerrar = [] { frmConfImp().Nuevo_Dibuja(); };
    FrmFoto::Pon_Destino(0, std::move(destino));
    return true;
}();
}  // namespace

namespace {

// Index of the tax-2 "No Mostrar" switch of a layout's lines: the ninth line
// after the first line that, trimmed, is "[*5*]". -1 without that header;
// the last line of the file when fewer than nine follow (and -1 when none
// follows).
int ConfImpLineaRecargo(const QStringList& lineas, bool* completa) {
    *completa = false;
    for (int i = 0; i < lineas.size(); ++i) {
        if (lineas.at(i).trimmed() != QStringLiteral("[*5*]")) continue;
        if (i + 1 >= lineas.size()) return -1;
        const int novena = i + 9;
        *completa = novena < lineas.size();
        return *completa ? novena : static_cast<int>(lineas.size()) - 1;
    }
    return -1;
}

// "[*5*]" -> 5; -1 for a line that is no section header.
int ConfImpSeccion(const QString& line) {
    if (line.size() <= 2 || !line.startsWith(QStringLiteral("[*")) || !line.endsWith(QStringLiteral("*]"))) return -1;
    bool ok = false;
    const int n = line.mid(2, line.size() - 4).toInt(&ok);
    return ok && n >= 0 && n <= 255 ? n : -1;
}

// Copies a data-folder file under a temporary name and renames it into
// place, so a half-written copy never takes the name.
void ConfImpCopia(const QString& desde, const QString& hasta) {
    const QString temp = hasta + QStringLiteral(".tmp");
    QFile::remove(temp);
    if (!QFile::copy(desde, temp)) return;
    if (!QFile::rename(temp, hasta)) QFile::remove(temp);
}

}  // namespace

FrmConfImp::FrmConfImp() : ui::Form(QStringLiteral("frmConfImp"), true) {}

void FrmConfImp::Build(QWidget* top) {
    SetCaption(QStringLiteral("Configuración de impresión"));
    auto* layout = new QVBoxLayout(top);
    auto* lblRuta = new QLabel(top);
    lblRuta->setObjectName(QStringLiteral("lblRuta"));
    layout->addWidget(lblRuta);
}

void FrmConfImp::Nuevo_Dibuja() {
    // The preview is drawn by the layout editor, which is not part of the
    // program yet: there is nothing to redraw.
}

bool FrmConfImp::Imprime_Recargo_Equivalencia(const QString& Ruta) {
    QStringList lineas;
    if (!files::ReadLines(Basico::Ruta_Fichero(Ruta), lineas)) return true;
    bool completa = false;
    const int linea = ConfImpLineaRecargo(lineas, &completa);
    if (linea < 0) return true;
    return Basico::Val(lineas.at(linea)) != 1;
}

void FrmConfImp::Escribe_Recargo_Equivalencia(const QString& Ruta) {
    const QString fichero = Basico::Ruta_Fichero(Ruta);
    QStringList lineas;
    if (!files::ReadLines(fichero, lineas)) return;
    bool completa = false;
    const int linea = ConfImpLineaRecargo(lineas, &completa);
    // A layout cut short before the switch is not lengthened.
    if (linea >= 0 && completa) lineas[linea] = QStringLiteral("0");
    // The scratch copy first, then the layout replaced whole: a failure at
    // either step leaves the layout as it was.
    if (!files::WriteLines(Basico::Ruta_Fichero(QStringLiteral("Temp.ini")), lineas)) return;
    QCoreApplication::processEvents();
    files::WriteLines(fichero, lineas);
}

void FrmConfImp::Lee_Configuraciones_Impresion(const QString& Archivo) {
    Basico::Valores_Impresion = {Basico::Valor_Impresion{}};
    Basico::Num_Valores_Impresion = 0;
    Basico::Num_Secciones_Impresion = 0;
    franqui = 0;
    if (Archivo.isEmpty()) return;
    const QString ruta = Basico::Ruta_Fichero(Archivo);
    if (!files::Exists(ruta)) {
        const QString modelo = Basico::Ruta_Fichero(QStringLiteral("ModeloConfImp.ini"));
        if (files::Exists(modelo)) ConfImpCopia(files::FindExisting(modelo), ruta);
    }
    QStringList lines;
    if (files::ReadLines(files::FindExisting(ruta), lines)) {
        int seccion = 0;
        for (const QString& line : lines) {
            const int s = ConfImpSeccion(line);
            if (s >= 0) {
                seccion = s;
                Basico::Num_Secciones_Impresion = std::max(Basico::Num_Secciones_Impresion, s);
            } else if (seccion != 0) {
                Basico::Valores_Impresion.append({line, seccion});
            }
        }
        if (Basico::Num_Secciones_Impresion == 6) {
            Basico::Num_Secciones_Impresion = 7;
            for (const char* v : {"Mano de Obra", "Horas", "PVP. Hora", "%Dto", "Total", "0"})
                Basico::Valores_Impresion.append({QString::fromUtf8(v), 7});
        }
        Basico::Num_Valores_Impresion = int(Basico::Valores_Impresion.size()) - 1;
    }
    // The franchise switch lives beside the program, one per workstation.
    QString fran = Archivo;
    fran.replace(QStringLiteral("ini"), QStringLiteral("fran"));
    QStringList franLines;
    if (files::IsSafeFileNamePart(fran) &&
        files::ReadLines(files::FindExisting(files::Join(files::ProgramFolder(), fran)), franLines) &&
        !franLines.isEmpty())
        franqui = int(Basico::Val(franLines.first().trimmed()));
}

void FrmConfImp::Fichero_Serie(const QString& NombreF, const QString& Serie) {
    const int punto = NombreF.indexOf(QLatin1Char('.'));
    const QString base = punto < 0 ? QString() : NombreF.left(punto);
    if (!Serie.isEmpty() && !files::IsSafeFileNamePart(Serie)) {
        Fichero = NombreF;
        return;
    }
    const QString nombre = base + Serie + QStringLiteral(".ini");
    if (!base.isEmpty()) {
        const QString ruta = Basico::Ruta_Fichero(nombre);
        const QString origen = Basico::Ruta_Fichero(NombreF);
        if (!files::Exists(ruta) && files::Exists(origen)) ConfImpCopia(files::FindExisting(origen), ruta);
    }
    Fichero = nombre;
}
