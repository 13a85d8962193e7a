// Client labels with names that wrap or barely fit: a name and a street
// print flush left, never spread over the label's width.
#include "printouts/PrintoutsFixture.h"

#include "parties/frmEtiquetasClientes.h"

// Prints client labels on two sheet sizes and gathers every layout defect found in long names and
// a long street. Clients go into the database and into a grid under the same codes; the form opens
// from the grid and prints. Each sheet is printed twice, once through the fixture's Imprime and
// once into a fresh recorder whose texts are then examined.
class ClientLabelsPrintoutTest : public Impresos {
protected:
    // An ASSERT can leave the test with the form still open, so it is closed before the base
    // fixture tears down.
    void TearDown() override {
        if (frmEtiquetasClientes().IsLoaded()) frmEtiquetasClientes().Close();
        Impresos::TearDown();
    }
};

TEST_F(ClientLabelsPrintoutTest, NamesAndStreetsPrintWithoutSpreadGaps) {
    numeradas_ = false;
    const QStringList nombres{"Transportes y Excavaciones", "Transportes y Excavaciones Martínez", largo::Nombre(),
                              "Hermanos Rodríguez"};
    const QString calle = "Calle de los Talleres y Recambios 123, Polígono Industrial Norte";
    ui::Grid lista;
    lista.SetCols(3);
    // Row 0 is left for the headings; clients start at row 1.
    lista.SetRows(1 + int(nombres.size()));
    for (int i = 0; i < nombres.size(); ++i) {
        Sql("Ventas.mdb",
            "INSERT INTO Clientes (Codigo, Nombre, Calle, CPostal, Población, Provincia) "
            "VALUES (?, ?, ?, '42001', 'Soria', 'Soria')",
            {QString::number(i + 1), nombres[i], calle});
        lista.SetTextMatrix(i + 1, 1, QString::number(i + 1));
        lista.SetTextMatrix(i + 1, 2, nombres[i]);
    }
    QStringList all;
    // Labels of 70 mm, three across; then small ones, five across.
    for (const QStringList& hoja :
         {QStringList{"8", "3", "10", "5", "70", "37", " 1 ", "2", "3", "40", "12", " 0 ", "5", "6", " 1 ", "7", "8"},
          QStringList{"13", "5", "10", "5", "38", "21", " 1 ", "2", "3", "40", "12", " 0 ", "5", "6", " 1 ", "7", "8"}}) {
        // The sheet settings are replaced before the form is opened for each size; entry 4 is the
        // label width in millimetres.
        ASSERT_TRUE(files::WriteLines(Basico::Ruta_Fichero("confetclis1.dll"), hoja));
        all << Imprime("Etiquetas de clientes " + hoja.at(4) + " mm", [&] {
            frmEtiquetasClientes().Entrar(lista);
            for (int r = 0; r < frmEtiquetasClientes().Grid()->Rows(); ++r)
                frmEtiquetasClientes().Grid()->SetTextMatrix(r, 2, "1");
            frmEtiquetasClientes().Imprimir();
            frmEtiquetasClientes().Close();
        });
        rec_ = &print::UseRecorder();
        frmEtiquetasClientes().Entrar(lista);
        for (int r = 0; r < frmEtiquetasClientes().Grid()->Rows(); ++r)
            frmEtiquetasClientes().Grid()->SetTextMatrix(r, 2, "1");
        frmEtiquetasClientes().Imprimir();
        frmEtiquetasClientes().Close();
        // An empty recording would pass the checks below without testing anything.
        ASSERT_FALSE(rec_->Texts().isEmpty());
        const QStringList textos = nombres + QStringList{calle};
        all << PrintCheck::StretchedLines(*rec_, "Etiquetas " + hoja.at(4), textos);
        all << PrintCheck::BrokenWords(*rec_, "Etiquetas " + hoja.at(4), textos);
        // Flush left: no name or street line carries a run of blanks.
        for (const QString& t : rec_->Texts())
            if (t.trimmed().contains("  ")) all << "Etiquetas " + hoja.at(4) + ": línea estirada \"" + t + "\"";
    }
    // Findings from both sheets are reported together, so a defect on the first does not hide
    // those on the second.
    EXPECT_TRUE(all.isEmpty()) << all.join("\n").toStdString();
}
