// Printing the document on screen: the print command with its save
// question, the copies of the layout, the repair-order prints, the article
// and labour sections with their page flow, and the header blocks and
// totals footer of the page.
#include "documents/DocumentPrintFixture.h"
#include "printlayout/frmConfImp.h"

#include <QFileInfo>

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class DocumentPrintTest : public DocumentPrintFixture {};

// ------------------------------------------------------------------ print command

TEST_F(DocumentPrintTest, PrintButtonSavesThenPrintsTheCopiesOfTheLayoutInOneJob) {
    Ventas("INSERT INTO Clientes (Codigo, Nombre, Calle, Población) VALUES ('7', 'Talleres Ruiz', 'Mayor 3', 'Soria')");
    // The second value of the .pre file is the number of copies, here three.
    Layout("Fact", {}, {"0", "3"});
    Remember(kGrabarAntes, 1);
    Invoice({{"A1", "Filtro de aceite", "2", "10.00", "20.00"}, {"", "Revisión general", "1", "50.00", "50.00"}});
    W().Show();
    auto* boton = C<QPushButton>("Command26");
    ASSERT_TRUE(boton->isEnabled());
    QTest::mouseClick(boton, Qt::LeftButton);

    // Saved first, and the window now shows the stored document.
    ASSERT_EQ(AnoValue("SELECT COUNT(*) FROM GralFact").toInt(), 1) << Dialogs::LastPrompt().toStdString();
    const long numero = AnoValue("SELECT Numero FROM GralFact").toInt();
    // The window must take over the stored number and year; the later OK relies on them to update
    // this document instead of adding another.
    EXPECT_EQ(W().ID_Actual, numero);
    EXPECT_EQ(W().Ano_Actual, year_);
    EXPECT_TRUE(W().boImpreso);
    // Three copies in one job, a page each, every one with its lines.
    EXPECT_EQ(rec_->Documents(), 1);
    // Started and ended jobs are counted apart: one of each shows that the copies were not split
    // into jobs and that the job was not left open.
    EXPECT_EQ(rec_->EndedDocuments(), 1);
    EXPECT_EQ(rec_->Pages(), 3);
    for (int page = 1; page <= 3; ++page) {
        EXPECT_EQ(Printed("Filtro", page), QStringList{"Filtro de aceite"}) << page;
        EXPECT_TRUE(rec_->Texts(page).contains("Código")) << "the heading, page " << page;
    }
    // A later OK updates the same document: no second one, no print offer.
    W().Finalizar();
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM GralFact").toInt(), 1);
    EXPECT_EQ(rec_->Documents(), 1);
}

// Runs one invoice through three layouts and save answers, counting jobs, pages and stored rows.
// The third case shows how they differ: copies 2 and answer 1 give one job, two pages and one row
// in GralFact.
TEST_F(DocumentPrintTest, CopiesOutputsAndTheSaveQuestion) {
    struct Case {
        const char* what;
        QStringList pre;
        short save;       // answer to the save question
        int documents, pages, stored;
    };
    const Case cases[] = {
        {"no .pre file: one copy", {}, 2, 1, 1, 0},
        {"0 copies prints one", {"0", "0"}, 2, 1, 1, 0},
        {"two copies, saved", {"0", "2"}, 1, 1, 2, 1},
    };
    // The settings leave saving before printing to the question.
    QStringList conf;
    files::ReadLines(PathOf("Conf_Gral.ini"), conf);
    ASSERT_TRUE(files::WriteLines(PathOf("Conf_Gral.ini"), conf << "4,1,0"));
    // Without this setting off, the answer 2 could not lead to the stored count of 0 that two of
    // the cases expect.
    ASSERT_FALSE(frmConfGral().Graba_Antes_Imprimir());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The answer and the copies file of the previous case would otherwise carry over, as
        // Layout writes no .pre file for an empty list.
        QFile::remove(PathOf("pregs.ini"));
        QFile::remove(PathOf("ConfImpFact.pre"));
        Layout("Fact", {}, c.pre);
        Remember(kGrabarAntes, c.save);
        rec_ = &print::UseRecorder();
        // Emptied each round, so that `stored` counts the rows of this print alone.
        Exec(yearly::FileName(year_), "DELETE FROM GralFact");
        Invoice({{"A1", "Pastillas", "1", "30.00", "30.00"}});
        W().Orden_Imprimir();
        EXPECT_EQ(rec_->Documents(), c.documents);
        EXPECT_EQ(rec_->Pages(), c.pages);
        EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM GralFact").toInt(), c.stored);
    }
}

TEST_F(DocumentPrintTest, EmailOutputPrintsOneCopyAndAttachesItsPdf) {
    Ventas("INSERT INTO Clientes (Codigo, Nombre, EMail) VALUES ('7', 'Talleres Ruiz', 'ruiz@taller.es')");
    // Three copies are asked for on purpose: the e-mail output has to ignore them.
    Layout("Fact", {}, {"0", "3"});
    print::SetPdfFolder(PathOf("pdf"));
    auto* salida = MDIPrinc().Ctl<QComboBox>("cmbImpresora");
    salida->setCurrentIndex(1);
    // The output is picked by position, so its name is checked before anything is sent to it.
    ASSERT_EQ(salida->currentText(), "Envio EMail");
    Invoice({{"A1", "Pastillas", "1", "30.00", "30.00"}});
    // With the window's own address empty, the one found in the e-mail form can only come from the
    // client's row in Clientes.
    W().EMail.clear();
    W().Orden_Imprimir();
    const QString pdf = print::LastPdfPath();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(pdf.startsWith(PathOf("pdf")));
    ASSERT_TRUE(frmEmail().IsLoaded());
    EXPECT_EQ(frmEmail().Ctl<QLineEdit>("txtDestinatario")->text(), "ruiz@taller.es");
    EXPECT_EQ(frmEmail().Ctl<QLineEdit>("txtAttach")->text(), pdf);
    frmEmail().Close();
    // One copy: one page, whatever the layout says.
    QProcess info;
    info.start("pdfinfo", {pdf});
    info.waitForFinished(10000);
    // The word boundary keeps a count such as 13 from passing as 1.
    if (info.exitCode() == 0) EXPECT_TRUE(QString(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+1\\b")));
}

// Tries to print, save and close from inside a running print. The timer fires when the print lets
// events run, so the three calls are nested in the outer Orden_Imprimir and must each be turned
// away.
TEST_F(DocumentPrintTest, WhilePrintingTheEditorTakesNoSecondPrintSaveOrClose) {
    Layout("Fact");
    QList<L> lineas;
    for (int i = 1; i <= 30; ++i) lineas.append({"C" + QString::number(i), "Línea " + QString::number(i), "1", "1.00", "1.00"});
    Invoice(lineas);
    bool intentado = false;
    // Queued before the print starts, as the call below returns only when the printout is
    // finished.
    QTimer::singleShot(0, [&] {
        intentado = true;
        EXPECT_TRUE(W().Imprimiendo());
        W().Orden_Imprimir();
        W().Finalizar();
        EXPECT_FALSE(W().Close());
    });
    W().Orden_Imprimir();
    // Without this check the test would pass even if the timer had not fired and nothing had been
    // tried.
    EXPECT_TRUE(intentado) << "the printout let events run";
    EXPECT_TRUE(W().IsLoaded());
    EXPECT_FALSE(W().Imprimiendo());
    EXPECT_EQ(rec_->Documents(), 1) << "no second print";
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM GralFact").toInt(), 1) << "saved once, by the print command";
}

TEST_F(DocumentPrintTest, OkOffersToPrintADocumentOfSaleNotYetPrinted) {
    Layout("Alb");
    Remember(kGrabarAntes, 2);
    // This answer accepts the offer, so the OK click alone leads to a printout.
    Remember(kImprimirAhora, 1);
    Invoice({{"A1", "Escobillas", "1", "12.00", "12.00"}}, "Alb");
    W().Show();
    QTest::mouseClick(C<QPushButton>("cmdOK"), Qt::LeftButton);
    EXPECT_EQ(rec_->Documents(), 1) << "printed before saving";
    EXPECT_EQ(Value(yearly::FileName(year_), "SELECT COUNT(*) FROM GralAlb").toInt(), 1);

    // A purchase is never offered.
    rec_ = &print::UseRecorder();
    // The stored yes to the print offer is still in force here, so an offer would have printed; no
    // job means the question did not come up.
    Layout("Compras");
    Invoice({{"A1", "Escobillas", "1", "12.00", "12.00"}}, "Compras");
    W().Finalizar();
    EXPECT_EQ(rec_->Documents(), 0);
}

TEST_F(DocumentPrintTest, RepairOrderPrintsTheChosenReceiptsInThirdsOfAPage) {
    Layout("Reps");
    Remember(kGrabarAntes, 2);
    Invoice({{"A1", "Bujías", "4", "5.00", "20.00"}}, "Reps");
    // Queues the answers for the next modal dialog and so must be called before the print that
    // opens it. The inner lambda copies the flags because it runs after this one has returned.
    // Boxes chImp0 to chImp3 are form, workshop, vehicle and client.
    auto elige = [](bool form, bool taller, bool vehiculo, bool cliente) {
        Dialogs::QueueModal([=](ui::Form& f) {
            const bool marcas[4] = {form, taller, vehiculo, cliente};
            for (int i = 0; i < 4; ++i) f.Ctl<QCheckBox>(QString("chImp%1").arg(i))->setChecked(marcas[i]);
            f.Ctl<QComboBox>("cmbRenuncia")->setCurrentIndex(1);
            QTest::mouseClick(f.Ctl<QPushButton>("cmdOk"), Qt::LeftButton);
        });
    };
    // The client's receipt alone: one page, the receipt in the top third.
    elige(false, false, false, true);
    W().Orden_Imprimir();
    ASSERT_TRUE(Dialogs::ScriptConsumed());
    EXPECT_EQ(rec_->Documents(), 1);
    EXPECT_EQ(rec_->Pages(), 1);
    EXPECT_TRUE(Printed("Bujías").isEmpty()) << "no repair form";
    // The scale height is in centimetres and the drawn items in twips, 1440 to the inch. A height
    // of 29.7 gives a third of 9.9 cm, about 5613 twips.
    const double tercio = print::Printer().ScaleHeight() / 3 * 1440 / 2.54;
    double bajo = 0;
    // Takes the lower end of every item, whichever of its two y values that is, so that boxes and
    // lines count as well as text.
    for (const print::Drawn& d : rec_->Items()) bajo = std::max(bajo, std::max(d.y1, d.y2));
    EXPECT_LE(bajo, tercio + 1);

    // The form and the three receipts: the form's job, then the receipts' page.
    rec_ = &print::UseRecorder();
    elige(true, true, true, true);
    W().Orden_Imprimir();
    // The three receipts share one job and one page; a job for each would make four documents.
    EXPECT_EQ(rec_->Documents(), 2);
    EXPECT_EQ(rec_->EndedDocuments(), 2);
    // Looks for the lowest starting point in the second job. With a third of 5613 twips, some item
    // has to start below 11226.
    double alto = 0;
    for (const print::Drawn& d : rec_->Items())
        if (d.document == 2) alto = std::max(alto, d.y1);
    EXPECT_GT(alto, 2 * tercio) << "the third receipt in the bottom third";
}

TEST_F(DocumentPrintTest, LabourLinesMergeByNamePriceAndDiscount) {
    Layout("Fact");
    Invoice({});
    // The first two lines agree in name, price and discount and become one: 1 + 2 hours, 30 + 60 =
    // 90. The third stays apart for its price of 35, the fourth for its discount of 10. Technician
    // and rate take no part in the comparison, so the merged line keeps Luis and 21 although the
    // second line says Eva and 10.
    Labour({{"Cambio aceite", "Luis", 1, 30, 0, 30, "21"},
            {"Cambio aceite", "Eva", 2, 30, 0, 60, "10"},
            {"Cambio aceite", "Luis", 1, 35, 0, 35, "21"},
            {"Cambio aceite", "Luis", 1, 30, 10, 27, "21"}});
    W().Agrupa_Obra_Impresion();
    // Stops here on a wrong count, because entries 1 to 3 are read next; as in the labour list,
    // counting starts at 1.
    ASSERT_EQ(W().Num_Obra_Impresion, 3);
    const Basico::Linea_Obra& e = W().Obra_Impresion.at(1);
    EXPECT_EQ(e.Horas, 3);
    EXPECT_EQ(e.Total, 90);
    EXPECT_EQ(e.Tecnico, "Luis") << "the first line's technician";
    EXPECT_EQ(e.Tasa, "21");
    EXPECT_EQ(W().Obra_Impresion.at(2).Precio, 35);
    EXPECT_EQ(W().Obra_Impresion.at(3).Dto, 10);
}

// A series' layout is made at the editor's first activation in that series:
// from the layout the workshop typed for the kind, or from the template when
// the kind has none. One the template made earlier and nobody edited follows
// the kind's layout; one edited for the series stays.
TEST_F(DocumentPrintTest, AFirstDocumentOfASeriesPrintsTheKindsOwnLayout) {
    // Series A is the default, so new documents fall into it; the ASSERT on Serie() below confirms
    // that.
    Ventas("INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('A', 1, 0)");
    Ventas("INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('B', 0, 0)");
    enum class Antes { Nada, DelModelo, Editado };
    struct Case {
        const char* kind;
        bool own;             // the workshop typed the kind's layout
        Antes serie;          // the series' layout before the first activation
        const char* company;  // first company line printed
    };
    // The order matters, since layout files are not removed between rounds: the first Fact case
    // needs series A to have no layout yet, while the last one overwrites the layout that the
    // first left behind.
    const Case cases[] = {
        {"Fact", true, Antes::Nada, "TALLERES GARCÍA"},
        {"Alb", true, Antes::DelModelo, "TALLERES GARCÍA"},
        {"Pres", false, Antes::Nada, "NOMBRE DEL TALLER"},
        {"Fact", true, Antes::Editado, "GARCÍA SERIE A"},
    };
    // Returns a change for Layout to apply later, so the name is captured by value. Values 8 and 9
    // after the header are the first two company lines.
    auto empresa = [](const QString& nombre) {
        return [nombre](QStringList& l) {
            After(l, "[*1*]", 8) = nombre;
            After(l, "[*1*]", 9) = "Calle Real 5";
        };
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const QString serie = PathOf(QString("ConfImp%1A.ini").arg(c.kind));
        // Reading a layout that does not exist yet creates it. This has to happen before the
        // kind's own layout is written, so that the series' file comes from the template.
        if (c.serie == Antes::DelModelo) frmConfImp().Lee_Configuraciones_Impresion(QFileInfo(serie).fileName());
        if (c.own) Layout(c.kind, empresa("TALLERES GARCÍA"));
        if (c.serie == Antes::Editado) Layout(QString(c.kind) + "A", empresa("GARCÍA SERIE A"));
        // Confirms the starting point of the case before the window is opened: no series file for
        // Nada, one for the other two.
        ASSERT_EQ(QFile::exists(serie), c.serie != Antes::Nada);
        rec_ = &print::UseRecorder();
        Remember(kGrabarAntes, 2);
        Invoice({{"A1", "Filtro de aceite", "1", "10.00", "10.00"}}, c.kind);
        ASSERT_EQ(W().Serie(), "A");
        W().Show();
        QTest::mouseClick(C<QPushButton>("Command26"), Qt::LeftButton);
        ASSERT_EQ(rec_->EndedDocuments(), 1);
        const QStringList t = AllTexts();
        EXPECT_TRUE(t.contains(c.company)) << t.join("|").toStdString();
        // The template's company name may print only when the kind has no layout of its own; its
        // presence elsewhere would mean that the typed layout was passed over.
        EXPECT_EQ(t.contains("NOMBRE DEL TALLER"), !c.own) << t.join("|").toStdString();
        EXPECT_EQ(t.contains("Calle Real 5"), c.own);
        QStringList lineas;
        ASSERT_TRUE(files::ReadLines(serie, lineas));
        EXPECT_TRUE(lineas.contains(c.company)) << "the series' layout holds what was printed";
        // The next case needs a newly opened window, as the series' layout is settled at
        // activation.
        W().Close();
        QFile::remove(PathOf("pregs.ini"));
    }
}

// ------------------------------------------------------------------ sections and page flow

TEST_F(DocumentPrintTest, SectionsInTheLayoutOrderWithGreySubtotals) {
    for (const char* posicion : {"0", "1"}) {
        SCOPED_TRACE(posicion);
        // The last line of the layout sets the order of the sections: 0 puts labour first, 1 puts
        // the articles first.
        Layout("Fact", [&](QStringList& l) { l.last() = posicion; });
        rec_ = &print::UseRecorder();
        Remember(kGrabarAntes, 2);
        Invoice({{"A1", "Amortiguador", "2", "40.00", "80.00"}});
        Labour({{"Montaje", "Luis", 1.5, 30, 0, 45, "21"}});
        // The totals were worked out in Invoice, before there was any labour, so they are brought
        // up to date here.
        W().Actualiza_Final();
        W().Orden_Imprimir();
        const QStringList t = AllTexts();
        const int articulos = int(t.indexOf("Amortiguador")), obra = int(t.indexOf("Montaje"));
        // A missing text has index -1 and would count as coming first, so both are checked before
        // they are compared.
        ASSERT_GE(articulos, 0);
        ASSERT_GE(obra, 0);
        EXPECT_EQ(QString(posicion) == "0", obra < articulos) << "labour first only when the layout says so";
        EXPECT_EQ(rec_->Pages(), 1);
        for (const char* sub : {"TOTAL Concepto", "TOTAL Mano de Obra"}) {
            const print::Drawn* d = Find(sub);
            ASSERT_NE(d, nullptr) << sub;
            EXPECT_EQ(d->color, QColor(0x80, 0x80, 0x80));
            EXPECT_TRUE(d->font.Bold);
        }
        // The amounts are those of the sections: 2 × 40.00 for the articles and 1.5 hours × 30 for
        // labour.
        EXPECT_TRUE(t.contains("80.00"));
        EXPECT_TRUE(t.contains("45.00"));
        EXPECT_TRUE(t.contains("1.5")) << "hours";
        // Header blocks once: the title of the kind is on the page once.
        EXPECT_EQ(t.count("Número:"), 1);
        W().Close();
        // The labour lines are global and survive the window's closing; left in place, they would
        // count in the totals of the next round's Invoice.
        Basico::Vacia_Lineas_Obra();
        QFile::remove(PathOf("pregs.ini"));
    }
}

// Where printed lines must end on `page`: above the layout's line band on the
// page that ends them (the totals follow there), above the page number at the
// foot on the pages they run on from.
double FondoLineas(const print::Recorder& rec, int page, int ultima, double banda) {
    // If the lines end on page 3, pages 1 and 2 are limited by their own page number and page 3 by
    // the band.
    if (page >= ultima) return banda;
    double pie = 1e9;
    for (const print::Drawn& d : rec.Items())
        if (d.page == page && d.kind == print::Drawn::Kind::Text && d.text.startsWith("Página ")) pie = std::min(pie, d.y1);
    // A missing number leaves 1e9, and any position the caller compares with that would pass, so
    // the fault has to be reported here.
    EXPECT_LT(pie, 1e9) << "page " << page << " of several carries its number";
    return pie;
}

TEST_F(DocumentPrintTest, LongDocumentsBreakPagesAndRepeatTheHeader) {
    for (const bool primeraSolo : {false, true}) {
        SCOPED_TRACE(primeraSolo);
        // The second value after this header decides whether the header blocks are repeated; with
        // "01" they appear on the first page alone.
        Layout("Fact", [&](QStringList& l) { if (primeraSolo) After(l, "[*1*]", 2) = "01"; });
        rec_ = &print::UseRecorder();
        QList<L> lineas;
        // Numbers are padded to three digits, as in "Línea 007 de recambio", so that no line's
        // text is the beginning of another's.
        for (int i = 1; i <= 100; ++i)
            lineas.append({"C" + QString::number(i), QString("Línea %1 de recambio").arg(i, 3, 10, QChar('0')), "1",
                           "1.00", "1.00"});
        Remember(kGrabarAntes, 2);
        Invoice(lineas);
        W().Orden_Imprimir();
        // Three pages give at least one that is neither first nor last, where lines both arrive
        // from the page before and run on.
        ASSERT_GE(rec_->Pages(), 3);
        // Every line once, in order, all above the table bottom of its page.
        const QStringList impresas = Printed("Línea ");
        ASSERT_EQ(impresas.size(), 100);
        for (int i = 0; i < 100; ++i) EXPECT_EQ(impresas[i], QString("Línea %1 de recambio").arg(i + 1, 3, 10, QChar('0')));
        // Centimetres turned into twips: the band ends at 22.5 cm, about 12756, and one centimetre
        // is about 567.
        const double fondo = 22.5 * 1440 / 2.54, uno = 1440 / 2.54;
        // A first pass finds the last page with lines, because the limit for each line depends on
        // it.
        int ultima = 0;
        for (const print::Drawn& d : rec_->Items())
            if (d.kind == print::Drawn::Kind::Text && d.text.startsWith("Línea ")) ultima = std::max(ultima, d.page);
        for (const print::Drawn& d : rec_->Items())
            if (d.kind == print::Drawn::Kind::Text && d.text.startsWith("Línea "))
                EXPECT_LT(d.y2, FondoLineas(*rec_, d.page, ultima, fondo)) << d.text.toStdString();
        for (int page = 2; page <= rec_->Pages(); ++page) {
            EXPECT_TRUE(rec_->Texts(page).contains("Concepto")) << "heading again on page " << page;
            EXPECT_EQ(rec_->Texts(page).contains("Número:"), !primeraSolo) << page;
            // Position of the table heading on this page. A missing heading would leave 1e9 and
            // satisfy the second comparison, but the check for "Concepto" above has then already
            // failed. With the header repeated the table starts below 8.9 cm, about 5046 twips;
            // without it, above 1.5 cm, about 850.
            double arriba = 1e9;
            for (const print::Drawn& d : rec_->Items())
                if (d.page == page && d.kind == print::Drawn::Kind::Text && d.text == "Concepto") arriba = d.y1;
            if (primeraSolo) EXPECT_LT(arriba, 1.5 * uno) << "the table continues 1 cm from the top";
            else EXPECT_GT(arriba, 8.9 * uno);
        }
        W().Close();
        QFile::remove(PathOf("pregs.ini"));
    }
}

TEST_F(DocumentPrintTest, ALineTallerThanTheTablePrintsCutOnItsOwnPage) {
    Layout("Fact");
    Remember(kGrabarAntes, 2);
    QString largo;
    // Some 3200 characters in one concept, more than the table can hold on a page.
    for (int i = 0; i < 400; ++i) largo += "palabra ";
    Invoice({{"A1", "Primera", "1", "1.00", "1.00"}, {"A2", largo, "1", "2.00", "2.00"}, {"A3", "Última", "1", "3.00", "3.00"}});
    W().Orden_Imprimir();
    EXPECT_EQ(rec_->EndedDocuments(), 1);
    // Guards against moving the line to a new page again and again because it fits on none; one
    // page for each of the three lines is the most allowed.
    EXPECT_LE(rec_->Pages(), 3) << "no page after page for the same line";
    EXPECT_EQ(Printed("Última").size(), 1);
    const double fondo = 22.5 * 1440 / 2.54;
    // The lines end on the page that holds the last article, so that page is held to the band and
    // the earlier ones to their page number.
    int ultima = 0;
    for (const print::Drawn& d : rec_->Items())
        if (d.kind == print::Drawn::Kind::Text && d.text.startsWith("Última")) ultima = d.page;
    for (const print::Drawn& d : rec_->Items())
        if (d.kind == print::Drawn::Kind::Text && d.text.startsWith("palabra"))
            EXPECT_LT(d.y2, FondoLineas(*rec_, d.page, ultima, fondo) + 1);
}

TEST_F(DocumentPrintTest, LongRepairOrderWithPicturesToPdfIsQuick) {
    // The kind's background and the layout's logo on every page.
    QImage fondo(1600, 2260, QImage::Format_RGB32);
    fondo.fill(QColor(250, 248, 240));
    ASSERT_TRUE(fondo.save(PathOf("Reps.bmp")));
    QImage logo(400, 250, QImage::Format_RGB32);
    logo.fill(QColor(30, 90, 160));
    ASSERT_TRUE(logo.save(PathOf("logo.png")));
    // The first value after this header names the logo's file.
    Layout("Reps", [](QStringList& l) { After(l, "[*1*]", 1) = "logo.png"; });
    Remember(kGrabarAntes, 2);
    for (int i = 1; i <= 100; ++i)
        Ventas("INSERT INTO Arts (CBarras, Concepto, Especifica) VALUES (?, ?, ?)", {"R" + QString::number(i), "x", i % 10 == 0 ? 1 : 0});
    QList<L> lineas;
    for (int i = 1; i <= 100; ++i)
        lineas.append({"R" + QString::number(i), "Recambio número " + QString::number(i), "1", "2.50", "2.50"});
    Invoice(lineas, "Reps");
    Labour({{"Diagnosis", "Luis", 1, 40, 0, 40, "21"}, {"Montaje", "Eva", 2, 35, 0, 70, "21"}});
    W().Actualiza_Final();
    print::UsePdf(PathOf("orden.pdf"));
    // Ticks the repair form alone. It is queued before the clock starts, so the time measured is
    // that of Orden_Imprimir, dialog included.
    Dialogs::QueueModal([](ui::Form& f) {
        for (int i = 0; i < 4; ++i) f.Ctl<QCheckBox>(QString("chImp%1").arg(i))->setChecked(i == 0);
        QTest::mouseClick(f.Ctl<QPushButton>("cmdOk"), Qt::LeftButton);
    });
    QElapsedTimer reloj;
    reloj.start();
    W().Orden_Imprimir();
    const qint64 ms = reloj.elapsed();
    // The file is checked before the time, so a print that produced nothing cannot pass as a quick
    // one.
    ASSERT_TRUE(QFile::exists(PathOf("orden.pdf")));
    EXPECT_LT(ms, Budget(1000)) << ms << " ms";
    std::cerr << "[ figure ] " << ms << " ms to PDF\n";

    // Every page carries the background and the logo.
    rec_ = &print::UseRecorder();
    // A queued answer serves one dialog, so the second print needs its own.
    Dialogs::QueueModal([](ui::Form& f) {
        for (int i = 0; i < 4; ++i) f.Ctl<QCheckBox>(QString("chImp%1").arg(i))->setChecked(i == 0);
        QTest::mouseClick(f.Ctl<QPushButton>("cmdOk"), Qt::LeftButton);
    });
    W().Orden_Imprimir();
    ASSERT_GE(rec_->Pages(), 3);
    int pictures = 0;
    for (const print::Drawn& d : rec_->Items()) pictures += d.kind == print::Drawn::Kind::Picture;
    // One background and one logo for each page: three pages must show six pictures.
    EXPECT_EQ(pictures, 2 * rec_->Pages());
}

// ------------------------------------------------------------------ header blocks and footer

namespace {

// Renders the first page at 200 dpi and returns what the barcode reader finds on it, as type and
// content, for instance "CODE-39:12". `png` must end in a three-letter extension.
QString DecodePage(const QString& pdf, const QString& png) {
    const QString toppm = QStandardPaths::findExecutable("pdftoppm");
    const QString zbar = QStandardPaths::findExecutable("zbarimg");
    // This text cannot equal a barcode reading, so a comparison fails instead of passing
    // unnoticed.
    if (toppm.isEmpty() || zbar.isEmpty()) return "<tools missing>";
    QString base = png;
    // With -singlefile, pdftoppm adds ".png" itself; "factura.png" is passed as "factura" and ends
    // up under the name the reader is given.
    base.chop(4);
    QProcess::execute(toppm, {"-r", "200", "-png", "-singlefile", "-f", "1", "-l", "1", pdf, base});
    QProcess z;
    z.start(zbar, {"-q", png});
    z.waitForFinished(20000);
    return QString::fromUtf8(z.readAllStandardOutput()).trimmed();
}

}  // namespace

TEST_F(DocumentPrintTest, InvoiceWithSeveralRatesAndTheNumberAsABarcode) {
    if (QStandardPaths::findExecutable("zbarimg").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "zbarimg or pdftoppm missing (scripts/setup installs them)";
    Ventas("INSERT INTO Clientes (Codigo, Nombre, Calle, Población, CPostal, Provincia, Dni, Tfno1) VALUES "
           "('7', 'Talleres Ruiz', 'Mayor 3', 'Soria', '42001', 'Soria', 'B42000001', '975 000 000')");
    Ventas("INSERT INTO Arts (CBarras, Concepto, Especifica) VALUES ('BAT', 'Batería', 1)");
    Layout("Fact");
    // Placed beside the kind's layout and under the same name, before the invoice is opened and
    // printed.
    ASSERT_TRUE(files::WriteLines(PathOf("ConfImpFact.bar"), {"1", "13.5", "0.3", "5", "1.4"}));
    Remember(kGrabarAntes, 2);
    Invoice({{"BAT", "Batería 70Ah", "1", "95.00", "95.00", "21"},
             {"L1", "Libro de mantenimiento", "1", "10.00", "10.00", "4"},
             {"A1", "Escobillas limpiaparabrisas delanteras y trasera", "2", "12.50", "25.00", "21"}});
    // Column 7 is left blank by Lines; it holds the serial number that is expected in print under
    // the first concept.
    W().Grid()->SetTextMatrix(0, 7, "SN-55871");
    Labour({{"Sustitución de batería", "Luis", 0.5, 40, 0, 20, "21"}});
    W().NSerie = "1234-BCD";
    W().Chasis = "VF1AB000012345678";
    W().marca = "Renault";
    W().Modelo = "Clio";
    W().Tipo = "84500";
    W().Descripcion = "No arranca por las mañanas.";
    W().Actualiza_Final();
    // The articles carry the rates 21 and 4. The list of bases has to be showing, or the rates
    // looked for further down would have no rows to come from.
    ASSERT_FALSE(C<QListWidget>("lstBase")->isHidden()) << "two rates";
    const int numero = C<QLineEdit>("txtNumero")->text().toInt();
    print::UsePdf(PathOf("factura.pdf"));
    W().Orden_Imprimir();
    ASSERT_TRUE(QFile::exists(PathOf("factura.pdf")));
    Keep(PathOf("factura.pdf"), "factura.pdf");
    EXPECT_EQ(DecodePage(PathOf("factura.pdf"), PathOf("factura.png")), "CODE-39:" + QString::number(numero));

    // The same on the recorder: the rates of the base rows in grey, the
    // serial number under its concept, the refreshed party.
    rec_ = &print::UseRecorder();
    // Printed a second time because colours and single texts are read from the recorder, while the
    // barcode needs a real page image.
    W().Orden_Imprimir();
    for (const char* tasa : {"(21%)", "(4%)"}) {
        const print::Drawn* d = Find(tasa);
        ASSERT_NE(d, nullptr) << tasa;
        EXPECT_EQ(d->color, QColor(0x80, 0x80, 0x80));
    }
    EXPECT_NE(Find("SN-55871"), nullptr) << "under its concept";
    EXPECT_NE(Find("Mayor 3"), nullptr);
    EXPECT_NE(Find("42001 Soria"), nullptr);
    // Plate and chassis are set as separate fields and come out joined by a slash in one text.
    EXPECT_NE(Find("1234-BCD / VF1AB000012345678"), nullptr);
    EXPECT_NE(Find("Renault"), nullptr) << "an empty engine leaves the make alone, without a slash";
    EXPECT_EQ(Find("Renault /"), nullptr);
}

TEST_F(DocumentPrintTest, MexicoPrintsTheAmountInWordsFromTheTotalsText) {
    Country("México");
    Layout("Fact", [](QStringList& l) {
        // A footer width written with a decimal comma still reads as a number.
        After(l, "[*5*]", 10) = "3,5";
    });
    Remember(kGrabarAntes, 2);
    Invoice({{"A1", "Motor reconstruido", "1", "1000000.00", "1000000.00", "16"}});
    W().Actualiza_Final();
    // Replaces the total with one that the line of 1000000.00 at 16 does not add up to, so the
    // words can match only if they are taken from this text.
    C<QLineEdit>("txtTotal")->setText("1234567.89");
    print::UsePdf(PathOf("mexico.pdf"));
    W().Orden_Imprimir();
    Keep(PathOf("mexico.pdf"), "mexico.pdf");
    rec_ = &print::UseRecorder();
    W().Orden_Imprimir();
    // The total is split at the decimals: 1234567 is written in words and 89 goes over 100. The
    // currency name is the one SetUp gives, Euros, in capitals.
    const QString esperado = "*** " + Basico::Importe_En_Letra(1234567).toUpper() + " EUROS 89/100 M.N. ***";
    ASSERT_NE(Find(esperado), nullptr) << AllTexts().join(" | ").toStdString();
    // The expected text is built with the program's own function, so this checks separately that
    // the words reach the millions.
    EXPECT_TRUE(esperado.contains("MILLÓN")) << esperado.toStdString();
    EXPECT_NE(Find("$1234567.89"), nullptr) << "symbol first, no blank";
    EXPECT_EQ(Find("R.E."), nullptr) << "no second tax";
    // The withholding block is 3.5 cm wide.
    const print::Drawn* ret = Find("Retención");
    ASSERT_NE(ret, nullptr);
    const print::Drawn* total = Find("TOTAL");
    ASSERT_NE(total, nullptr);
    const double cm = 1440 / 2.54;
    // The centres of neighbouring blocks lie half of each width apart: 1.75 + 1.75 = 3.5 cm, about
    // 1984 twips. A width of "3,5" read as 0 would leave 1.75 cm, well beyond the half centimetre
    // allowed.
    EXPECT_NEAR((total->x1 + total->x2) / 2 - (ret->x1 + ret->x2) / 2, (3.5 / 2 + 3.5 / 2) * cm, 0.5 * cm);
}

TEST_F(DocumentPrintTest, PartyNotOnFileIsPrintedAloneNeverWithThePreviousData) {
    Layout("Fact");
    Remember(kGrabarAntes, 2);
    Invoice({{"A1", "Aceite", "1", "9.00", "9.00"}});
    // These fields stand for data left from a party handled earlier. The name typed next has no
    // row in Clientes, so printing finds nothing to replace them with and has to empty them.
    W().Nombre = "Cliente anterior";
    W().Calle = "Calle del anterior 1";
    W().DNI = "X0000000";
    Put("cmbClientes", "Juan Nuevo");
    W().Orden_Imprimir();
    EXPECT_NE(Find("Juan Nuevo"), nullptr);
    EXPECT_EQ(Find("Calle del anterior 1"), nullptr);
    EXPECT_EQ(Find("X0000000"), nullptr);
    // The window's fields are cleared too, not just the page, so nothing of the earlier party
    // remains for a later print or save.
    EXPECT_EQ(W().Nombre, "Juan Nuevo");
    EXPECT_TRUE(W().Calle.isEmpty());
}

TEST_F(DocumentPrintTest, StylesDrawTheirFramesShadesAndCurvedEnds) {
    struct Case {
        const char* estilo;
        bool cajas, rellenos, arcos;
    };
    const Case cases[] = {
        {"0", true, true, false},   // Recuadros Sombreados
        {"1", true, false, false},  // Recuadros Sin Sombra
        {"2", true, true, true},    // Recuadros Suavizados
        {"3", false, false, false}, // Pre-Impreso
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.estilo);
        // The first value after this header is the style.
        Layout("Fact", [&](QStringList& l) { After(l, "[*6*]", 1) = c.estilo; });
        rec_ = &print::UseRecorder();
        Remember(kGrabarAntes, 2);
        Invoice({{"A1", "Correa", "1", "30.00", "30.00"}});
        W().Orden_Imprimir();
        int cajas = 0, rellenos = 0, arcos = 0;
        for (const print::Drawn& d : rec_->Items()) {
            // Frames and shades are both boxes, told apart by `filled`; curved ends are arcs of
            // their own.
            if (d.kind == print::Drawn::Kind::Box && !d.filled) ++cajas;
            if (d.kind == print::Drawn::Kind::Box && d.filled) ++rellenos;
            if (d.kind == print::Drawn::Kind::Arc) ++arcos;
        }
        EXPECT_EQ(cajas > 0, c.cajas);
        EXPECT_EQ(rellenos > 0, c.rellenos);
        EXPECT_EQ(arcos, c.arcos ? 4 : 0) << "two ends of the heading, two of the footer";
        EXPECT_NE(Find("Correa"), nullptr) << "the data print in every style";
        // Style 3 leaves out the labels as well as the frames, while the invoice's data still
        // print.
        EXPECT_EQ(Find("Número:") != nullptr, QString(c.estilo) != "3");
        // Comes after the counts, because UsePdf takes the output away from the recorder; the next
        // round asks for a new one.
        if (!qEnvironmentVariable("GARVENDO_KEEP_PDF").isEmpty()) {
            print::UsePdf(PathOf("estilo.pdf"));
            W().Orden_Imprimir();
            Keep(PathOf("estilo.pdf"), QString("estilo%1.pdf").arg(c.estilo));
        }
        W().Close();
        QFile::remove(PathOf("pregs.ini"));
    }
    // Every footer block hidden: the curved style draws no ends for it.
    Layout("Fact", [](QStringList& l) {
        After(l, "[*6*]", 1) = "2";
        // Each of the five footer blocks has its hiding mark three values after the previous one:
        // 3, 6, 9, 12 and 15. A "1" hides the block.
        for (int b = 0; b < 5; ++b) After(l, "[*5*]", 3 + 3 * b) = "1";
    });
    rec_ = &print::UseRecorder();
    Remember(kGrabarAntes, 2);
    Invoice({{"A1", "Correa", "1", "30.00", "30.00"}});
    W().Orden_Imprimir();
    int arcos = 0;
    for (const print::Drawn& d : rec_->Items()) arcos += d.kind == print::Drawn::Kind::Arc;
    // Of the four arcs of the curved style, the footer's two are gone.
    EXPECT_EQ(arcos, 2) << "only the heading's ends";
}

TEST_F(DocumentPrintTest, PaymentParagraphCarriesTheScheduleOfInvoices) {
    Layout("Fact");
    Remember(kGrabarAntes, 2);
    Invoice({{"A1", "Neumático", "2", "60.00", "120.00"}});
    Put("txtFPago", "Transferencia");
    // As with labour, entry 0 is a filler and the counter leaves it out: two entries, one
    // collection. Dates and amounts go together by index.
    Basico::Fechas_Cobros = {QString(), "10/03/2026"};
    Basico::Importes_Cobros = {0.0, 50.0};
    Basico::Num_Cobros = 1;
    Basico::Fechas_Vencimientos = {QString(), "10/04/2026"};
    Basico::Importes_Vencimientos = {0.0, 71.0};
    Basico::Num_Vencimientos = 1;
    W().Orden_Imprimir();
    // Justified lines widen their gaps: compare the words.
    const QString todo = AllTexts().join(" ").simplified();
    EXPECT_TRUE(todo.contains("Transferencia"));
    EXPECT_TRUE(todo.contains("COBROS Y ENTREGAS A CUENTA")) << todo.toStdString();
    // Each entry reads as date, colon, amount with two decimals, symbol and semicolon; 50.0
    // becomes "50.00€;".
    EXPECT_TRUE(todo.contains("COBROS Y ENTREGAS A CUENTA 10/03/2026: 50.00€;")) << todo.toStdString();
    EXPECT_TRUE(todo.contains("VENCIMIENTOS")) << todo.toStdString();
    EXPECT_TRUE(todo.contains("VENCIMIENTOS 10/04/2026: 71.00€;"));
}

TEST_F(DocumentPrintTest, PairsOfTheRowsOfBasesPerRate) {
    struct Case {
        const char* row;
        int pair;
        double v1, v2;
    };
    // A row holds fields parted by bars, and pair n is fields 2n-1 and 2n: in the first row pair 2
    // is 21 and 21.00, pair 3 is 5.2 and 5.20. Pair 0, a pair past the end or one with its second
    // field missing, as in "4|10|8|", gives zeros for both. Blanks are skipped even inside a
    // number and a comma ends it, so "1 000,5" reads as 1000.
    const Case cases[] = {
        {"21|100.00|21|21.00|5.2|5.20|", 2, 21, 21},
        {"21|100.00|21|21.00|5.2|5.20|", 3, 5.2, 5.2},
        {"21|100.00|21|21.00|5.2|5.20|", 4, 0, 0},
        {"21|100.00|21|21.00|5.2|5.20|", 0, 0, 0},
        {" 7 | 100.5", 1, 7, 100.5},
        {"", 1, 0, 0},
        {"4|10|8|", 2, 0, 0},
        {"1 000,5|3|", 1, 1000, 3},
    };
    for (const Case& c : cases) {
        // Started at -1, so that the zeros expected for missing pairs must have been written by
        // the function.
        double a = -1, b = -1;
        FrmUniversal::Devuelve_Par_Lista(c.row, a, b, c.pair);
        EXPECT_DOUBLE_EQ(a, c.v1) << c.row << " pair " << c.pair;
        EXPECT_DOUBLE_EQ(b, c.v2) << c.row << " pair " << c.pair;
    }
}
