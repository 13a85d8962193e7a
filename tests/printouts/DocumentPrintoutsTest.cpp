// The printed documents of every kind with the installed layouts and long
// data: names as long as their columns, 13-digit codes, nine-digit amounts,
// several rates, surcharge and withholding, a breakdown of several lines;
// each printout read back for texts over texts or off the page.
#include "documents/DocumentPrintFixture.h"
#include "support/PrintCheck.h"
#include "printouts/PrintoutsFixture.h"

class DocumentPrintoutsTest : public DocumentPrintFixture {
protected:
    // Keeps the document again as a PDF when asked to, and closes it.
    void Cierra(const QString& nombre, const std::function<void()>& elige) {
        Impresos::Guarda_Pdf(nombre, [&] {
            elige();
            W().Orden_Imprimir();
        });
        rec_ = &print::UseRecorder();
        W().Close();
        QFile::remove(PathOf("pregs.ini"));
    }
};


namespace {

struct DocumentPrintout {
    const char* nombre;
    const char* tipo;
    bool recargo;       // a client with surcharge
    bool retencion;     // a withholding
    bool manoObra;      // labour lines too
    bool resguardos = false;   // a repair order's drop-off receipts, not its form
};

const DocumentPrintout kDocumentos[] = {
    {"Factura", "Fact", true, true, true},
    {"Factura sin mano de obra", "Fact", false, false, false},
    {"Presupuesto", "Pres", false, false, true},
    {"Orden de reparación", "Reps", false, false, true},
    {"Resguardos de depósito", "Reps", false, false, true, true},
    {"Albarán", "Alb", true, false, true},
    {"Pedido a proveedor", "Peds", false, false, false},
    {"Albarán de compra", "ACompra", false, false, false},
    {"Factura de compra", "Compras", false, true, false},
};

// A repair order asks what to print: its own form, or its drop-off receipts.
void EligeCopias(const char* tipo, bool resguardos) {
    if (QString(tipo) != "Reps") return;
    ui::Dialogs::QueueModal([resguardos](ui::Form& f) {
        for (int i = 0; i < 4; ++i) f.Ctl<QCheckBox>(QString("chImp%1").arg(i))->setChecked(resguardos ? i > 0 : i == 0);
        f.Ctl<QComboBox>("cmbRenuncia")->setCurrentIndex(1);
        QTest::mouseClick(f.Ctl<QPushButton>("cmdOk"), Qt::LeftButton);
    });
}

}  // namespace

TEST_F(DocumentPrintoutsTest, EveryDocumentKindWithTheInstalledLayoutsKeepsItsTextsApart) {
    const QString nombre = largo::Nombre();
    Ventas("INSERT INTO Clientes (Codigo, Nombre, Calle, Población, CPostal, Provincia, Dni, Tfno1, REq, CodProv) "
           "VALUES ('7', ?, ?, ?, '42001', ?, 'B42000001', '975 000 000 / 600 000 000', 1, 'PRV-000123456')",
           {nombre, largo::Nombre(60), largo::Nombre(40), largo::Nombre(30)});
    Ventas("INSERT INTO Proveedores (Proveedor, Calle, Población, Provincia, Cif) VALUES (?, ?, ?, ?, 'B42000002')",
           {nombre, largo::Nombre(60), largo::Nombre(40), largo::Nombre(30)});
    PrintCheck::SetWholeNumbers(largo::Numeros());
    QStringList all;
    for (const DocumentPrintout& d : kDocumentos) {
        SCOPED_TRACE(d.nombre);
        Layout(d.tipo);
        Remember(kGrabarAntes, 2);
        W().Abre_Tipo(d.tipo);
        Put("cmbClientes", nombre);
        QList<L> lineas;
        for (int i = 1; i <= 40; ++i)
            lineas.append({largo::Codigo(), largo::Nombre(), "999999", "123456789.01", "123456789.01",
                           i % 3 == 0 ? "4" : i % 3 == 1 ? "21" : "10"});
        Lines(lineas);
        if (d.manoObra)
            Labour({{largo::Nombre(), "Luis", 9999, 123456.78, 10, 123456789.01, "21"},
                    {largo::Nombre(50), "Ana", 2.5, 40, 0, 100, "10"}});
        if (d.retencion && C<QLineEdit>("txtPorcRet")) C<QLineEdit>("txtPorcRet")->setText("15");
        W().NSerie = "1234-BCD";
        W().Chasis = "VF1AB000012345678";
        W().marca = largo::Nombre(30);
        W().Modelo = largo::Nombre(40);
        W().Tipo = "84500";
        W().Descripcion = largo::Nombre() + "\r\n" + largo::Nombre() + "\r\n" + largo::Nombre();
        W().Reparacion = largo::Nombre() + "\r\n" + largo::Nombre();
        W().Actualiza_Final();
        auto elige = [&d] { EligeCopias(d.tipo, d.resguardos); };
        elige();
        rec_ = &print::UseRecorder();
        W().Orden_Imprimir();
        if (print::Printer().InDocument()) print::Printer().EndDoc();
        EXPECT_GT(rec_->Texts().size(), 20) << d.nombre;
        all << PrintCheck::Defects(*rec_, QString::fromUtf8(d.nombre));
        all << PrintCheck::PageNumberDefects(*rec_, QString::fromUtf8(d.nombre));
        Cierra(QString::fromUtf8(d.nombre), elige);
    }
    EXPECT_TRUE(all.isEmpty()) << all.join("\n").toStdString();
}

// The workshop's text as long as a workshop writes it, under every kind's own
// title: however many lines it wraps to, no line of it stands on a row of the
// client or vehicle blocks; long concepts wrap at blanks without wide gaps.
TEST_F(DocumentPrintoutsTest, TheHeaderStandsAboveTheBlocksAndConceptsWrapWithoutWideGaps) {
    const QStringList taller{
        "TALLERES Y RECAMBIOS HERMANOS FERNÁNDEZ DE LA VEGA, SOCIEDAD LIMITADA",
        "Polígono Industrial Norte, Nave Doce, Calle de los Talleres 123",
        "42001 Soria (Soria) - Apartado de Correos 4567",
        "Tfno. 975 000 000 / 600 000 000 - Fax 975 000 001",
        "CIF B42000001 - administracion@talleresfernandezdelavega.es",
        "Registro Industrial 42/123456 - Taller autorizado de la Junta",
    };
    const QStringList bloques{"Cliente:", "Dirección:", "Población:", "Provincia:", "Kms.:", "Marca:", "Modelo:",
                              "Matrícula:"};
    const QString nombre = largo::Nombre();
    Ventas("INSERT INTO Clientes (Codigo, Nombre, Calle, Población, CPostal, Provincia, Dni, Tfno1) "
           "VALUES ('7', ?, ?, ?, '42001', ?, 'B42000001', '975 000 000')",
           {nombre, largo::Nombre(60), largo::Nombre(40), largo::Nombre(30)});
    Ventas("INSERT INTO Proveedores (Proveedor, Calle, Población, Provincia, Cif) VALUES (?, ?, ?, ?, 'B42000002')",
           {nombre, largo::Nombre(60), largo::Nombre(40), largo::Nombre(30)});
    const struct {
        const char* tipo;
        const char* titulo;
    } kTipos[] = {{"Reps", "Orden de reparación"}, {"Fact", "Factura"},  {"Pres", "Presupuesto"},
                  {"Alb", "Albarán"},              {"Peds", "Pedido"},   {"Compras", "Factura de compra"}};
    // Concepts that wrap in the concept column, a long word among them.
    const QStringList conceptos{largo::Nombre(), "Transportes y Excavaciones Martínez de la Sierra Septentrional",
                                "Sustitución de amortiguadores delanteros y traseros"};
    QStringList all;
    for (const auto& k : kTipos) {
        SCOPED_TRACE(k.tipo);
        Layout(k.tipo, [&](QStringList& l) {
            const int i = int(l.indexOf("[*1*]"));
            const int n = l[i + 7].toInt();
            l[i + 7] = QString::number(taller.size());
            for (int j = 0; j < n; ++j) l.removeAt(i + 8);
            for (int j = 0; j < taller.size(); ++j) l.insert(i + 8 + j, taller[j]);
            l[l.indexOf("[*2*]") + 1] = QString::fromUtf8(k.titulo);
        });
        Remember(kGrabarAntes, 2);
        W().Abre_Tipo(k.tipo);
        Put("cmbClientes", nombre);
        QList<L> lineas;
        for (int i = 0; i < 6; ++i)
            lineas.append({largo::Codigo(), conceptos[i % conceptos.size()], "999999", "123456789.01", "123456789.01"});
        Lines(lineas);
        W().NSerie = "1234-BCD";
        W().marca = largo::Nombre(30);
        W().Modelo = largo::Nombre(40);
        W().Tipo = "84500";
        W().Descripcion = largo::Nombre();
        W().Actualiza_Final();
        auto elige = [&k] { EligeCopias(k.tipo, false); };
        elige();
        rec_ = &print::UseRecorder();
        W().Orden_Imprimir();
        if (print::Printer().InDocument()) print::Printer().EndDoc();
        const QString nombreImpreso = QString::fromUtf8(k.titulo);
        EXPECT_TRUE(Find(nombreImpreso)) << "el título del tipo";
        all << PrintCheck::HeaderOnBlockRows(*rec_, nombreImpreso, taller, bloques);
        all << PrintCheck::StretchedLines(*rec_, nombreImpreso, conceptos + QStringList{W().Descripcion});
        all << PrintCheck::BrokenWords(*rec_, nombreImpreso, taller + conceptos);
        // No chassis, engine or colour: the plate, make and model stand alone.
        for (const QString& t : rec_->Texts())
            if (t.trimmed().endsWith(u'/')) all << nombreImpreso + QStringLiteral(": \"%1\" acaba en \"/\"").arg(t);
        EXPECT_TRUE(rec_->Texts().contains("1234-BCD")) << rec_->Texts().join(" | ").toStdString();
        all << PrintCheck::Defects(*rec_, nombreImpreso);
        Cierra("Cabecera " + nombreImpreso, elige);
    }
    EXPECT_TRUE(all.isEmpty()) << all.join("\n").toStdString();
}
