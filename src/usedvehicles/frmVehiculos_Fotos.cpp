// The used-vehicle record's photos: the chooser, counting and browsing the
// vehicle's photos, and opening the one on show.
#include "usedvehicles/frmVehiculos.h"

#include "common/Basico.h"
#include "common/frmFoto.h"
#include "platform/db/Database.h"
#include "platform/shell/Shell.h"
#include "printlayout/frmConfImp.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Counts the photos Ventas.mdb holds for a vehicle, steps through them, opens the chooser and
// hands the photo on show to the desktop's viewer. The caption of lblRuta is the shared state:
// browsing looks that path up among the vehicle's sorted paths, writes the neighbour back and has
// Dibuja_Imagen draw it, while the chooser and the viewer start from it. Photos are matched by the
// text now in txtReferencia.
int FrmVehiculos::Cuenta_Fotografias(const QString& referencia) {
    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    int cuenta = 0;
    if (ventas.IsOpen())
        cuenta = ventas.Scalar(QStringLiteral("SELECT COUNT(*) FROM Fotografias WHERE ReferenciaV = ?"), {referencia})
                     .toInt();
    db::Err::Clear();
    return cuenta;
}

void FrmVehiculos::Pasa_Fotografia(int paso) {
    auto* referencia = Ctl<QLineEdit>(QStringLiteral("txtReferencia"));
    auto* lblRuta = Ctl<QLabel>(QStringLiteral("lblRuta"));
    if (!referencia || !lblRuta) return;
    Ctl<QLabel>(QStringLiteral("Label45"))
        ->setText(QStringLiteral("Total fotografías:%1").arg(Cuenta_Fotografias(referencia->text())));
    // The vehicle's photos in one order that every browse step shares.
    QStringList rutas;
    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (ventas.IsOpen()) {
        db::Recordset rs = ventas.OpenRecordset(
            QStringLiteral("SELECT Ruta FROM Fotografias WHERE ReferenciaV = ? ORDER BY Ruta"), {referencia->text()});
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) rutas << rs.FieldText(0);
    }
    db::Err::Clear();
    // No index is kept between steps: the place comes from the path on show. A path outside the
    // list, such as an empty one, ends the step with just the count refreshed.
    const int actual = int(rutas.indexOf(lblRuta->text()));
    if (actual < 0) return;
    const int siguiente = actual + paso;
    // At either end the caption stays: with 3 photos, +1 from index 2 gives 3, out of range, and
    // the same photo is drawn again.
    if (siguiente >= 0 && siguiente < rutas.size()) lblRuta->setText(rutas.at(siguiente));
    Dibuja_Imagen();
}

void FrmVehiculos::Elige_Fotografia() {
    FrmFoto& foto = frmFoto();
    const QString ruta = Ctl<QLabel>(QStringLiteral("lblRuta"))->text();
    if (!ruta.isEmpty()) foto.SetFolder(FrmConfImp::SoloDirectorio(ruta));
    foto.SetPattern(QStringLiteral("*.bmp;*.jpg;*.jpeg"));
    if (!ruta.isEmpty()) foto.SelectFile(FrmConfImp::SoloArchivo(ruta));
    foto.Tipo = 2;
    foto.BuscaFoto();
    if (auto* b = foto.Ctl<QPushButton>(QStringLiteral("Command1"))) b->hide();
    if (auto* b = foto.Ctl<QPushButton>(QStringLiteral("Command3"))) b->show();
    foto.ShowModal();
}

void FrmVehiculos::Abre_Fotografia() {
    // The path comes from the shared database: only an existing picture file
    // of the kinds the chooser offers is handed to the viewer.
    const QString ruta = Ctl<QLabel>(QStringLiteral("lblRuta"))->text();
    if (ruta.trimmed().isEmpty()) return;
    const QFileInfo fichero(Basico::Ruta_Fichero(ruta));
    // Lower case first, so a suffix of JPG passes the comparison below.
    const QString tipo = fichero.suffix().toLower();
    if (!fichero.isFile() || (tipo != QLatin1String("bmp") && tipo != QLatin1String("jpg") && tipo != QLatin1String("jpeg")))
        return;
    shell::Open(fichero.absoluteFilePath());
}
