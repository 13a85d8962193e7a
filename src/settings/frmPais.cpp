/*
 * Asks for the country and applies what depends on it. When ConfIni.ini is missing, Devuelve_Pais
 * shows the window; Aplica_Pais fills Pais_Elegido, writes the currency and closes, and control
 * then returns to Devuelve_Pais, which writes the file. The existence of that file is what keeps
 * the question from being asked again, whatever it contains.
 */
#include "settings/frmPais.h"

#include "common/Basico.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFile.h"
#include "common/MonedaActiva.h"

#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One constant serves both the list and the test in Aplica_Pais, so the two match exactly.
// FrmMonedas2::Revisa_Fichero compares the stored country with its own literal, so a change of
// spelling has to reach it too.
const QString kMexico = QStringLiteral("México");

QString ConfIni() {
    return files::FindExisting(Basico::Ruta_Fichero(QStringLiteral("ConfIni.ini")));
}

void Borra_Fichero_Datos(const QString& name) {
    const QString path = files::FindExisting(Basico::Ruta_Fichero(name));
    if (files::Exists(path)) QFile::remove(path);
}

// The Mexican taxes: a single 16 % rate, default for sales and purchases.
// All or nothing: without the write lock (another workstation holds it)
// the tables are not touched.
void Impuestos_Mexico() {
    db::Database d = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (!d.IsOpen()) return;
    if (!d.BeginTrans()) {
        d.Close();
        return;
    }
    // The chain stops at the first statement that fails, so ok means that all five ran.
    const bool ok =
        d.Execute(QStringLiteral("DELETE FROM Nombres_Imp")) &&
        d.Execute(QStringLiteral("INSERT INTO Nombres_Imp (Nombre, Indice) VALUES ('IVA', 1)")) &&
        d.Execute(QStringLiteral("INSERT INTO Nombres_Imp (Nombre, Indice) VALUES ('R.EQ', 2)")) &&
        d.Execute(QStringLiteral("DELETE FROM Tasas_Imp")) &&
        d.Execute(QStringLiteral(
            "INSERT INTO Tasas_Imp(Tasa1, Tasa2, PVentas, PCompras) VALUES (16, 0, 1, 1)"));
    // The commit is tried only when ok is true. A failed commit also leads to the rollback,
    // provided the transaction is still open.
    if ((!ok || !d.CommitTrans()) && d.InTransaction()) d.Rollback();  // the tables stay as they were
    d.Close();
}

}  // namespace

FrmPais::FrmPais() : ui::Form(QStringLiteral("frmPais"), false) {}

QString FrmPais::Pais_Guardado() {
    QStringList lines;
    if (!files::ReadLines(ConfIni(), lines)) return QString();
    // value(0) gives an empty string for an empty list, where at(0) would be out of range.
    return lines.size() >= 2 ? lines.at(1) : lines.value(0);
}

QString FrmPais::Devuelve_Pais() {
    const QString path = ConfIni();
    if (!files::Exists(path)) {
        ShowModal();
        files::WriteLines(path, {QStringLiteral("0"), Pais_Elegido});
        return Pais_Elegido;
    }
    return Pais_Guardado();
}

void FrmPais::Build(QWidget* top) {
    SetCaption(QStringLiteral("Selección de país"));
    SetSize(4800, 2900);
    auto* main = new QVBoxLayout(top);
    auto* aviso = new QLabel(
        QStringLiteral("A continuación se procederá a configurar los parámetros básicos del "
                       "programa. En caso de duda, simplemente pulse sobre el botón 'Aceptar'."),
        top);
    aviso->setObjectName(QStringLiteral("Label1"));
    aviso->setWordWrap(true);
    main->addWidget(aviso);

    auto* fila = new QHBoxLayout;
    auto* etiqueta = new QLabel(QStringLiteral("País:"), top);
    etiqueta->setObjectName(QStringLiteral("Label3"));
    auto* lista = new QComboBox(top);
    // Load and Aplica_Pais look the list up by this name, so the three places must change
    // together.
    lista->setObjectName(QStringLiteral("List1"));
    lista->setEditable(false);
    lista->addItems({QStringLiteral("España"), kMexico, QStringLiteral("Argentina"),
                     QStringLiteral("Chile"), QStringLiteral("Perú"), QStringLiteral("Colombia"),
                     QStringLiteral("Otros")});
    etiqueta->setBuddy(lista);
    fila->addWidget(etiqueta);
    fila->addWidget(lista, 1);
    main->addLayout(fila);

    auto* vacia = new QLabel(top);
    vacia->setObjectName(QStringLiteral("Label2"));
    main->addWidget(vacia);

    auto* ok = new QPushButton(QStringLiteral("Aceptar"), top);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setAutoDefault(false);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(ok);
    main->addLayout(botones);
    QObject::connect(ok, &QPushButton::clicked, top, [this] { Aplica_Pais(); });
}

void FrmPais::Load() {
    CentreInMain();
    // Row 0 is "España", which is therefore the answer when the user accepts without touching the
    // list.
    Ctl<QComboBox>(QStringLiteral("List1"))->setCurrentIndex(0);
}

bool FrmPais::KeyPress(int key, Qt::KeyboardModifiers) {
    // The window has no key shortcuts: Esc neither closes nor accepts, and
    // Enter presses the focused button only, as the space bar does.
    return key == Qt::Key_Escape;
}

void FrmPais::Aplica_Pais() {
    Pais_Elegido = Ctl<QComboBox>(QStringLiteral("List1"))->currentText();
    const bool mexico = Pais_Elegido == kMexico;
    // "México" writes Pesos, 2, 2 and $; any other entry, "Argentina" and "Otros" included, writes
    // Euros, 2, 2 and €. The argument order is the one Revisa_Fichero uses when it rewrites an old
    // file.
    monedas::Graba(mexico ? QStringLiteral("Pesos") : QStringLiteral("Euros"), QStringLiteral("2"),
                   QStringLiteral("2"), mexico ? QStringLiteral("$") : QStringLiteral("€"));
    if (mexico) {
        Impuestos_Mexico();
        Borra_Fichero_Datos(QStringLiteral("fact.bmp"));
        Borra_Fichero_Datos(QStringLiteral("Reps.bmp"));
    }
    Close();
}

GARVENDO_FORM_IMPL(FrmPais, frmPais)
