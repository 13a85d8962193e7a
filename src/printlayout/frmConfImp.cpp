#include "printlayout/frmConfImp.h"

#include "common/Basico.h"
#include "platform/files/TextFile.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

GARVENDO_FORM_IMPL(FrmConfImp, frmConfImp)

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
