// Printouts whose texts run longer than their lines: the graphic ticket's
// concepts and workshop lines, and the used vehicle's data sheet, each read
// back for every text printed whole, nothing under 7 points and nothing over
// anything else.
#include "printouts/PrintoutsFixture.h"

#include "data/ModeloConfImp.h"
#include "data/NuevoAno.h"
#include "pos/TicketGrafico.h"
#include "pos/frmConfTicket.h"
#include "usedvehicles/frmImpVehiculo.h"
#include "usedvehicles/frmSelImpresion.h"
#include "usedvehicles/frmVehiculos.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// What a recording printed, its texts joined by single blanks so that a text
// wrapped over several lines reads as it was given.
QString Leido(const print::Recorder& r) {
    QStringList t;
    for (const QString& s : r.Texts()) t << s.simplified();
    return t.join(u' ').simplified();
}

QStringList Pequenos(const print::Recorder& r) {
    QStringList out;
    for (const print::Drawn& d : r.Items())
        if (d.kind == print::Drawn::Kind::Text && !d.text.trimmed().isEmpty() && d.font.Size < 7 - 1e-6)
            out << QStringLiteral("\"%1\" a %2 pt").arg(d.text).arg(d.font.Size);
    return out;
}

const QString kTaller = QStringLiteral("Talleres Mecánicos Hermanos Fernández del Norte, S.L.");
const QString kDireccion = QStringLiteral("Polígono Industrial Las Casas, calle C, Nave 7, 42005 Soria");

}  // namespace

class WholeTextsTest : public Impresos {};

TEST_F(WholeTextsTest, TheGraphicTicketPrintsItsConceptsAndTheWorkshopWhole) {
    print::UseTestPrinters({"Oficina", "Ticketera"});
    ASSERT_TRUE(print::SelectPrinter("Oficina"));
    const QStringList conf{kTaller, "1", kDireccion, "N. Ticket: ", "Fecha: ", "Descripción", "Cantidad", "Importe",
                           "TOTAL TICKET: ", "Entregado:", "Devolución:", "1", "1", "GRACIAS", "1", "Ticketera", "30",
                           "", "", "", "", "COM2 (Serie 2)", "0", "0"};
    ASSERT_TRUE(files::WriteLines(PathOf("ConfImpTicketB.ini"), conf));
    QStringList fuentes{"1"};
    for (int e = 1; e <= 13; ++e) fuentes << "0" << "0" << "Courier New" << "10" << "0";
    ASSERT_TRUE(files::WriteLines(PathOf("Fuentes_TicketB.ini"), fuentes));
    frmConfTicket().SerieT = "B";

    // Concepts shorter and longer than the concept column; one word longer
    // than the whole ticket.
    const QStringList conceptos{"Aceite 5W30", "Pastillas de freno delanteras cerámicas con testigo de desgaste",
                                "Escobilla", QString(45, u'X')};
    // Printed as one line with the quantity, and on lines of their own.
    for (const char* tipo : {"0", "1"}) {
        SCOPED_TRACE(tipo);
        ASSERT_TRUE(files::WriteLines(PathOf("ConfConcB.ini"), {tipo}));
        ticket::Documento d;
        d.Serie = "B";
        d.Numero = "12";
        d.Fecha = largo::Fecha();
        d.Nombre_Form = "Ticket";
        d.Total = "100.00";
        for (const QString& c : conceptos) d.Lineas.append({largo::Codigo(), c, "1", "25.00", "", "25.00", "", "21"});
        const print::Recorder& r = print::TestPrinter("Ticketera");
        const size_t antes = r.Items().size();
        ASSERT_TRUE(ticket::Imprime_Grafico(d, 0, "Ticketera", false, true));
        ASSERT_GT(r.Items().size(), antes);
        // A word wider than the ticket breaks at its edge: read without blanks.
        const QString leido = Leido(r).remove(u' ');
        QStringList faltan;
        for (const QString& t : QStringList{kTaller, kDireccion} + conceptos)
            if (!leido.contains(QString(t).remove(u' '))) faltan << t;
        EXPECT_TRUE(faltan.isEmpty()) << "no se leen enteros: " << faltan.join(" | ").toStdString();
        const QStringList defects = PrintCheck::Defects(r, "Ticket gráfico") + Pequenos(r);
        EXPECT_TRUE(defects.isEmpty()) << defects.join("\n").toStdString();
    }
}

TEST_F(WholeTextsTest, TheUsedVehicleDataSheetHasItsTitleTheWorkshopAndThePriceAsMoney) {
    ASSERT_TRUE(Basico::Crea_Base_Aparatos());
    frmVehiculos().Crea_Tabla_Vehiculos();
    QStringList disposicion = ModeloConfImp::Lineas();
    disposicion[disposicion.indexOf("[*1*]") + 8] = kTaller;
    disposicion[disposicion.indexOf("[*1*]") + 9] = kDireccion;
    ASSERT_TRUE(files::WriteLines(PathOf("ConfImpFact.ini"), disposicion));
    const QString extra = QStringLiteral("Navegador con pantalla táctil de diez pulgadas y cámara trasera");

    auto imprime = [&] {
        frmVehiculos().Entrar(-1);
        frmVehiculos().Ctl<QLineEdit>("txtMatricula")->setText("1234-BCD");
        frmVehiculos().Ctl<QLineEdit>("txtPrecio")->setText("16950");
        frmVehiculos().Extras_Vehiculo = QStringList{extra, "Climatizador", extra + " y sensores"};
        frmVehiculos().Rellena_Extras();
        ui::Dialogs::QueueModal([](ui::Form& f) {
            auto& c = static_cast<FrmSelImpresion&>(f);
            QTest::mouseClick(c.OptionSel[0], Qt::LeftButton);
            c.cmdOk->click();
        });
        frmVehiculos().Ctl<QPushButton>("Command26")->click();
        if (frmImpVehiculo().IsLoaded()) {
            for (QCheckBox* b : frmImpVehiculo().Widget()->findChildren<QCheckBox*>()) b->setChecked(true);
            frmImpVehiculo().Command26->click();
        }
        frmVehiculos().Close();
    };
    QStringList defects = Imprime(QStringLiteral("Ficha del vehículo con empresa"), imprime);
    // Imprime leaves a fresh recorder: print once more to read it.
    rec_ = &print::UseRecorder();
    imprime();
    const QString leido = Leido(*rec_);
    for (const QString& t : {QStringLiteral("Ficha del vehículo"), kTaller, kDireccion,
                             QStringLiteral("Precio: 16.950,00"), extra, extra + " y sensores"})
        if (!leido.contains(t)) defects << QStringLiteral("no se lee entero \"%1\"").arg(t);
    defects << Pequenos(*rec_);
    // No photo: no empty frame for it.
    for (const print::Drawn& d : rec_->Items())
        if (d.kind == print::Drawn::Kind::Box) defects << QStringLiteral("un marco sin foto");
    EXPECT_TRUE(defects.isEmpty()) << defects.join("\n").toStdString();
}
