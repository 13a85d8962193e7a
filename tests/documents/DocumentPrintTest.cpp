// Printing the document on screen: the print command with its save
// question, the copies of the layout, the repair-order prints, the article
// and labour sections with their page flow, and the header blocks and
// totals footer of the page.
#include "catalogue/Barcode39.h"
#include "common/Basico.h"
#include "common/Basico_Letras.h"
#include "common/Basico_Sesion.h"
#include "common/Basico_Vencimientos.h"
#include "common/MonedaActiva.h"
#include "common/frmYesNoMem.h"
#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "data/NuevoAno.h"
#include "data/ModeloConfImp.h"
#include "data/YearlyFiles.h"
#include "documents/Banderas_Documento.h"
#include "documents/Basico_Documento.h"
#include "documents/frmUniversal.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Grid.h"
#include "settings/frmConfGral.h"
#include "shell/MDIPrinc.h"
#include "utilities/frmEmail.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using ui::Dialogs;

const QString kGrabarAntes = QStringLiteral("No grabó el presente documento. ¿Desea grabarlo antes de imprimirlo?");
const QString kImprimirAhora = QStringLiteral("No se han impreso los datos. ¿Desea imprimirlos ahora?");

class DocumentPrintTest : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        ASSERT_TRUE(Basico::Crea_Base_Aparatos());
        ASSERT_TRUE(files::WriteLines(PathOf("money.jpg"),
                                      {"Euros", "Dolares", " 2 ", " 2 ", "2", "2", "2", "2", "€", "$"}));
        MDIPrinc().Actualiza_Mod();
        Basico::Usuario_Actual = QStringLiteral("Ana");
        Basico::Perfil_Actual.clear();
        Basico::ClearSchedule();
        Basico::Vacia_Lineas_Obra();
        Basico::Moneda_Activa = QStringLiteral("1");
        Basico::Simbolo_Moneda1 = QStringLiteral("€");
        Basico::Simbolo_Moneda2 = QStringLiteral("$");
        Basico::Nombre_Moneda1 = QStringLiteral("Euros");
        Basico::Cambio_Monedas = 0;
        year_ = QDate::currentDate().year();
        Basico::Crea_Base_Ano(year_);
        Ventas("DELETE FROM Series");
        ASSERT_TRUE(ModeloConfImp::Escribe_Si_Falta());
        Country("España");
        // The output chosen names no installed printer: the test's stays.
        auto* salida = MDIPrinc().Ctl<QComboBox>("cmbImpresora");
        salida->addItem("Impresora de pruebas");
        salida->setCurrentIndex(salida->count() - 1);
        rec_ = &print::UseRecorder();
        frmIFacSer().boImprimiendo = false;
    }
    void TearDown() override {
        frmUniversal().Close();
        frmUniversal().Nombre_Form.clear();
        Basico::Perfil_Actual.clear();
        Basico::Vacia_Lineas_Obra();
        Basico::ClearSchedule();
        print::UseRecorder();
        TestEnv::TearDown();
    }

    static FrmUniversal& W() { return frmUniversal(); }
    template <class T = QWidget>
    static T* C(const char* name) {
        return W().Ctl<T>(QLatin1String(name));
    }
    static void Put(const char* name, const QString& text) {
        if (auto* e = C<QLineEdit>(name)) e->setText(text);
        else if (auto* c = C<QComboBox>(name)) c->setEditText(text);
    }
    static void Exec(const QString& file, const QString& sql, const QVariantList& params = {}) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(file));
        ASSERT_TRUE(base.Execute(sql, params)) << sql.toStdString() << db::Err::Description().toStdString();
        base.Close();
    }
    static QVariant Value(const QString& file, const QString& sql, const QVariantList& params = {}) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(file));
        const QVariant v = base.Scalar(sql, params);
        base.Close();
        db::Err::Clear();
        return v;
    }
    void Ventas(const QString& sql, const QVariantList& params = {}) { Exec("Ventas.mdb", sql, params); }
    QVariant AnoValue(const QString& sql) { return Value(yearly::FileName(year_), sql); }

    // The kind's layout from the installation's template, changed by `cambia`.
    void Layout(const QString& kind, const std::function<void(QStringList&)>& cambia = {},
                const QStringList& pre = {}) {
        QStringList l = ModeloConfImp::Lineas();
        if (cambia) cambia(l);
        ASSERT_TRUE(files::WriteLines(PathOf("ConfImp" + kind + ".ini"), l));
        if (!pre.isEmpty()) ASSERT_TRUE(files::WriteLines(PathOf("ConfImp" + kind + ".pre"), pre));
    }
    // The value after a section header ("[*6*]", 1 is the first value).
    static QString& After(QStringList& l, const QString& header, int n) {
        return l[l.indexOf(header) + n];
    }
    void Country(const QString& pais) { ASSERT_TRUE(files::WriteLines(PathOf("ConfIni.ini"), {"0", pais})); }
    // Keeps a copy of a PDF where GARVENDO_KEEP_PDF says (to look at it).
    void Keep(const QString& pdf, const QString& name) {
        const QString dir = qEnvironmentVariable("GARVENDO_KEEP_PDF");
        if (dir.isEmpty()) return;
        QFile::remove(dir + "/" + name);
        QFile::copy(pdf, dir + "/" + name);
    }
    static void Remember(const QString& question, short answer) {
        frmYesNoMem().Graba_Respuesta(question, QStringLiteral("Atención"), answer);
    }

    struct L {
        QString code, text, qty, price, total, rate = "21";
    };
    static void Lines(const QList<L>& lines) {
        ui::Grid* g = W().Grid();
        g->SetRows(1 + int(lines.size()));
        for (int r = 0; r < lines.size(); ++r) {
            const QStringList cells{QString::number(r + 1), lines[r].code, lines[r].text, lines[r].qty,
                                    lines[r].price, "", lines[r].total, "", lines[r].rate};
            for (int c = 0; c < 9; ++c) g->SetTextMatrix(r, c, cells[c]);
        }
        for (int c = 0; c < 9; ++c) g->SetTextMatrix(g->Rows() - 1, c, "");
    }
    static void Labour(const QList<Basico::Linea_Obra>& lines) {
        Basico::Lineas_Obra = {Basico::Linea_Obra{}};
        Basico::Lineas_Obra.append(lines);
        Basico::Num_Lineas_Obra = long(lines.size());
        W().Actualiza_Total_MObra();
    }
    // A new invoice of a client with the lines given.
    void Invoice(const QList<L>& lines, const QString& kind = "Fact") {
        W().Abre_Tipo(kind);
        Put("cmbClientes", "Talleres Ruiz");
        Lines(lines);
        W().Actualiza_Final();
    }
    // Lines printed, in order, that the test gave.
    QStringList Printed(const QString& prefix, int page = 0) const {
        QStringList out;
        for (const QString& t : rec_->Texts(page))
            if (t.startsWith(prefix)) out << t.trimmed();
        return out;
    }
    // The first text drawn that reads as `text` (wrapped lines end in a blank).
    const print::Drawn* Find(const QString& text) const {
        for (const print::Drawn& d : rec_->Items())
            if (d.kind == print::Drawn::Kind::Text && d.text.trimmed() == text) return &d;
        return nullptr;
    }
    QStringList AllTexts() const {
        QStringList out;
        for (const QString& t : rec_->Texts()) out << t.trimmed();
        return out;
    }
    int year_ = 0;
    print::Recorder* rec_ = nullptr;
};

// ------------------------------------------------------------------ print command

TEST_F(DocumentPrintTest, PrintButtonSavesThenPrintsTheCopiesOfTheLayoutInOneJob) {
    Ventas("INSERT INTO Clientes (Codigo, Nombre, Calle, Población) VALUES ('7', 'Talleres Ruiz', 'Mayor 3', 'Soria')");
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
    EXPECT_EQ(W().ID_Actual, numero);
    EXPECT_EQ(W().Ano_Actual, year_);
    EXPECT_TRUE(W().boImpreso);
    // Three copies in one job, a page each, every one with its lines.
    EXPECT_EQ(rec_->Documents(), 1);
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
    ASSERT_FALSE(frmConfGral().Graba_Antes_Imprimir());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(PathOf("pregs.ini"));
        QFile::remove(PathOf("ConfImpFact.pre"));
        Layout("Fact", {}, c.pre);
        Remember(kGrabarAntes, c.save);
        rec_ = &print::UseRecorder();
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
    Layout("Fact", {}, {"0", "3"});
    print::SetPdfFolder(PathOf("pdf"));
    auto* salida = MDIPrinc().Ctl<QComboBox>("cmbImpresora");
    salida->setCurrentIndex(1);
    ASSERT_EQ(salida->currentText(), "Envio EMail");
    Invoice({{"A1", "Pastillas", "1", "30.00", "30.00"}});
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
    if (info.exitCode() == 0) EXPECT_TRUE(QString(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+1\\b")));
}

TEST_F(DocumentPrintTest, WhilePrintingTheEditorTakesNoSecondPrintSaveOrClose) {
    Layout("Fact");
    QList<L> lineas;
    for (int i = 1; i <= 30; ++i) lineas.append({"C" + QString::number(i), "Línea " + QString::number(i), "1", "1.00", "1.00"});
    Invoice(lineas);
    bool intentado = false;
    QTimer::singleShot(0, [&] {
        intentado = true;
        EXPECT_TRUE(W().Imprimiendo());
        W().Orden_Imprimir();
        W().Finalizar();
        EXPECT_FALSE(W().Close());
    });
    W().Orden_Imprimir();
    EXPECT_TRUE(intentado) << "the printout let events run";
    EXPECT_TRUE(W().IsLoaded());
    EXPECT_FALSE(W().Imprimiendo());
    EXPECT_EQ(rec_->Documents(), 1) << "no second print";
    EXPECT_EQ(AnoValue("SELECT COUNT(*) FROM GralFact").toInt(), 1) << "saved once, by the print command";
}

TEST_F(DocumentPrintTest, OkOffersToPrintADocumentOfSaleNotYetPrinted) {
    Layout("Alb");
    Remember(kGrabarAntes, 2);
    Remember(kImprimirAhora, 1);
    Invoice({{"A1", "Escobillas", "1", "12.00", "12.00"}}, "Alb");
    W().Show();
    QTest::mouseClick(C<QPushButton>("cmdOK"), Qt::LeftButton);
    EXPECT_EQ(rec_->Documents(), 1) << "printed before saving";
    EXPECT_EQ(Value(yearly::FileName(year_), "SELECT COUNT(*) FROM GralAlb").toInt(), 1);

    // A purchase is never offered.
    rec_ = &print::UseRecorder();
    Layout("Compras");
    Invoice({{"A1", "Escobillas", "1", "12.00", "12.00"}}, "Compras");
    W().Finalizar();
    EXPECT_EQ(rec_->Documents(), 0);
}

TEST_F(DocumentPrintTest, RepairOrderPrintsTheChosenReceiptsInThirdsOfAPage) {
    Layout("Reps");
    Remember(kGrabarAntes, 2);
    Invoice({{"A1", "Bujías", "4", "5.00", "20.00"}}, "Reps");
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
    const double tercio = print::Printer().ScaleHeight() / 3 * 1440 / 2.54;
    double bajo = 0;
    for (const print::Drawn& d : rec_->Items()) bajo = std::max(bajo, std::max(d.y1, d.y2));
    EXPECT_LE(bajo, tercio + 1);

    // The form and the three receipts: the form's job, then the receipts' page.
    rec_ = &print::UseRecorder();
    elige(true, true, true, true);
    W().Orden_Imprimir();
    EXPECT_EQ(rec_->Documents(), 2);
    EXPECT_EQ(rec_->EndedDocuments(), 2);
    double alto = 0;
    for (const print::Drawn& d : rec_->Items())
        if (d.document == 2) alto = std::max(alto, d.y1);
    EXPECT_GT(alto, 2 * tercio) << "the third receipt in the bottom third";
}

TEST_F(DocumentPrintTest, LabourLinesMergeByNamePriceAndDiscount) {
    Layout("Fact");
    Invoice({});
    Labour({{"Cambio aceite", "Luis", 1, 30, 0, 30, "21"},
            {"Cambio aceite", "Eva", 2, 30, 0, 60, "10"},
            {"Cambio aceite", "Luis", 1, 35, 0, 35, "21"},
            {"Cambio aceite", "Luis", 1, 30, 10, 27, "21"}});
    W().Agrupa_Obra_Impresion();
    ASSERT_EQ(W().Num_Obra_Impresion, 3);
    const Basico::Linea_Obra& e = W().Obra_Impresion.at(1);
    EXPECT_EQ(e.Horas, 3);
    EXPECT_EQ(e.Total, 90);
    EXPECT_EQ(e.Tecnico, "Luis") << "the first line's technician";
    EXPECT_EQ(e.Tasa, "21");
    EXPECT_EQ(W().Obra_Impresion.at(2).Precio, 35);
    EXPECT_EQ(W().Obra_Impresion.at(3).Dto, 10);
}

// ------------------------------------------------------------------ sections and page flow

TEST_F(DocumentPrintTest, SectionsInTheLayoutOrderWithGreySubtotals) {
    for (const char* posicion : {"0", "1"}) {
        SCOPED_TRACE(posicion);
        Layout("Fact", [&](QStringList& l) { l.last() = posicion; });
        rec_ = &print::UseRecorder();
        Remember(kGrabarAntes, 2);
        Invoice({{"A1", "Amortiguador", "2", "40.00", "80.00"}});
        Labour({{"Montaje", "Luis", 1.5, 30, 0, 45, "21"}});
        W().Actualiza_Final();
        W().Orden_Imprimir();
        const QStringList t = AllTexts();
        const int articulos = int(t.indexOf("Amortiguador")), obra = int(t.indexOf("Montaje"));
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
        EXPECT_TRUE(t.contains("80.00"));
        EXPECT_TRUE(t.contains("45.00"));
        EXPECT_TRUE(t.contains("1.5")) << "hours";
        // Header blocks once: the title of the kind is on the page once.
        EXPECT_EQ(t.count("Número:"), 1);
        W().Close();
        Basico::Vacia_Lineas_Obra();
        QFile::remove(PathOf("pregs.ini"));
    }
}

TEST_F(DocumentPrintTest, LongDocumentsBreakPagesAndRepeatTheHeader) {
    for (const bool primeraSolo : {false, true}) {
        SCOPED_TRACE(primeraSolo);
        Layout("Fact", [&](QStringList& l) { if (primeraSolo) After(l, "[*1*]", 2) = "01"; });
        rec_ = &print::UseRecorder();
        QList<L> lineas;
        for (int i = 1; i <= 100; ++i)
            lineas.append({"C" + QString::number(i), QString("Línea %1 de recambio").arg(i, 3, 10, QChar('0')), "1",
                           "1.00", "1.00"});
        Remember(kGrabarAntes, 2);
        Invoice(lineas);
        W().Orden_Imprimir();
        ASSERT_GE(rec_->Pages(), 3);
        // Every line once, in order, all above the table bottom.
        const QStringList impresas = Printed("Línea ");
        ASSERT_EQ(impresas.size(), 100);
        for (int i = 0; i < 100; ++i) EXPECT_EQ(impresas[i], QString("Línea %1 de recambio").arg(i + 1, 3, 10, QChar('0')));
        const double fondo = 22.5 * 1440 / 2.54, uno = 1440 / 2.54;
        for (const print::Drawn& d : rec_->Items())
            if (d.kind == print::Drawn::Kind::Text && d.text.startsWith("Línea ")) EXPECT_LT(d.y2, fondo) << d.text.toStdString();
        for (int page = 2; page <= rec_->Pages(); ++page) {
            EXPECT_TRUE(rec_->Texts(page).contains("Concepto")) << "heading again on page " << page;
            EXPECT_EQ(rec_->Texts(page).contains("Número:"), !primeraSolo) << page;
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
    for (int i = 0; i < 400; ++i) largo += "palabra ";
    Invoice({{"A1", "Primera", "1", "1.00", "1.00"}, {"A2", largo, "1", "2.00", "2.00"}, {"A3", "Última", "1", "3.00", "3.00"}});
    W().Orden_Imprimir();
    EXPECT_EQ(rec_->EndedDocuments(), 1);
    EXPECT_LE(rec_->Pages(), 3) << "no page after page for the same line";
    EXPECT_EQ(Printed("Última").size(), 1);
    const double fondo = 22.5 * 1440 / 2.54;
    for (const print::Drawn& d : rec_->Items())
        if (d.kind == print::Drawn::Kind::Text && d.text.startsWith("palabra")) EXPECT_LT(d.y2, fondo + 1);
}

TEST_F(DocumentPrintTest, LongRepairOrderWithPicturesToPdfIsQuick) {
    // The kind's background and the layout's logo on every page.
    QImage fondo(1600, 2260, QImage::Format_RGB32);
    fondo.fill(QColor(250, 248, 240));
    ASSERT_TRUE(fondo.save(PathOf("Reps.bmp")));
    QImage logo(400, 250, QImage::Format_RGB32);
    logo.fill(QColor(30, 90, 160));
    ASSERT_TRUE(logo.save(PathOf("logo.png")));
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
    Dialogs::QueueModal([](ui::Form& f) {
        for (int i = 0; i < 4; ++i) f.Ctl<QCheckBox>(QString("chImp%1").arg(i))->setChecked(i == 0);
        QTest::mouseClick(f.Ctl<QPushButton>("cmdOk"), Qt::LeftButton);
    });
    QElapsedTimer reloj;
    reloj.start();
    W().Orden_Imprimir();
    const qint64 ms = reloj.elapsed();
    ASSERT_TRUE(QFile::exists(PathOf("orden.pdf")));
    EXPECT_LT(ms, Budget(1000)) << ms << " ms";
    std::cerr << "[ figure ] " << ms << " ms to PDF\n";

    // Every page carries the background and the logo.
    rec_ = &print::UseRecorder();
    Dialogs::QueueModal([](ui::Form& f) {
        for (int i = 0; i < 4; ++i) f.Ctl<QCheckBox>(QString("chImp%1").arg(i))->setChecked(i == 0);
        QTest::mouseClick(f.Ctl<QPushButton>("cmdOk"), Qt::LeftButton);
    });
    W().Orden_Imprimir();
    ASSERT_GE(rec_->Pages(), 3);
    int pictures = 0;
    for (const print::Drawn& d : rec_->Items()) pictures += d.kind == print::Drawn::Kind::Picture;
    EXPECT_EQ(pictures, 2 * rec_->Pages());
}

// ------------------------------------------------------------------ header blocks and footer

namespace {

QString DecodePage(const QString& pdf, const QString& png) {
    const QString toppm = QStandardPaths::findExecutable("pdftoppm");
    const QString zbar = QStandardPaths::findExecutable("zbarimg");
    if (toppm.isEmpty() || zbar.isEmpty()) return "<tools missing>";
    QString base = png;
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
    ASSERT_TRUE(files::WriteLines(PathOf("ConfImpFact.bar"), {"1", "13.5", "0.3", "5", "1.4"}));
    Remember(kGrabarAntes, 2);
    Invoice({{"BAT", "Batería 70Ah", "1", "95.00", "95.00", "21"},
             {"L1", "Libro de mantenimiento", "1", "10.00", "10.00", "4"},
             {"A1", "Escobillas limpiaparabrisas delanteras y trasera", "2", "12.50", "25.00", "21"}});
    W().Grid()->SetTextMatrix(0, 7, "SN-55871");
    Labour({{"Sustitución de batería", "Luis", 0.5, 40, 0, 20, "21"}});
    W().NSerie = "1234-BCD";
    W().Chasis = "VF1AB000012345678";
    W().marca = "Renault";
    W().Modelo = "Clio";
    W().Tipo = "84500";
    W().Descripcion = "No arranca por las mañanas.";
    W().Actualiza_Final();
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
    W().Orden_Imprimir();
    for (const char* tasa : {"(21%)", "(4%)"}) {
        const print::Drawn* d = Find(tasa);
        ASSERT_NE(d, nullptr) << tasa;
        EXPECT_EQ(d->color, QColor(0x80, 0x80, 0x80));
    }
    EXPECT_NE(Find("SN-55871"), nullptr) << "under its concept";
    EXPECT_NE(Find("Mayor 3"), nullptr);
    EXPECT_NE(Find("42001 Soria"), nullptr);
    EXPECT_NE(Find("1234-BCD / VF1AB000012345678"), nullptr);
    EXPECT_NE(Find("Renault /"), nullptr) << "an empty engine keeps the slash";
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
    C<QLineEdit>("txtTotal")->setText("1234567.89");
    print::UsePdf(PathOf("mexico.pdf"));
    W().Orden_Imprimir();
    Keep(PathOf("mexico.pdf"), "mexico.pdf");
    rec_ = &print::UseRecorder();
    W().Orden_Imprimir();
    const QString esperado = "*** " + Basico::Importe_En_Letra(1234567).toUpper() + " EUROS 89/100 M.N. ***";
    ASSERT_NE(Find(esperado), nullptr) << AllTexts().join(" | ").toStdString();
    EXPECT_TRUE(esperado.contains("MILLÓN")) << esperado.toStdString();
    EXPECT_NE(Find("$1234567.89"), nullptr) << "symbol first, no blank";
    EXPECT_EQ(Find("R.E."), nullptr) << "no second tax";
    // The withholding block is 3.5 cm wide.
    const print::Drawn* ret = Find("Retención");
    ASSERT_NE(ret, nullptr);
    const print::Drawn* total = Find("TOTAL");
    ASSERT_NE(total, nullptr);
    const double cm = 1440 / 2.54;
    EXPECT_NEAR((total->x1 + total->x2) / 2 - (ret->x1 + ret->x2) / 2, (3.5 / 2 + 3.5 / 2) * cm, 0.5 * cm);
}

TEST_F(DocumentPrintTest, PartyNotOnFileIsPrintedAloneNeverWithThePreviousData) {
    Layout("Fact");
    Remember(kGrabarAntes, 2);
    Invoice({{"A1", "Aceite", "1", "9.00", "9.00"}});
    W().Nombre = "Cliente anterior";
    W().Calle = "Calle del anterior 1";
    W().DNI = "X0000000";
    Put("cmbClientes", "Juan Nuevo");
    W().Orden_Imprimir();
    EXPECT_NE(Find("Juan Nuevo"), nullptr);
    EXPECT_EQ(Find("Calle del anterior 1"), nullptr);
    EXPECT_EQ(Find("X0000000"), nullptr);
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
        Layout("Fact", [&](QStringList& l) { After(l, "[*6*]", 1) = c.estilo; });
        rec_ = &print::UseRecorder();
        Remember(kGrabarAntes, 2);
        Invoice({{"A1", "Correa", "1", "30.00", "30.00"}});
        W().Orden_Imprimir();
        int cajas = 0, rellenos = 0, arcos = 0;
        for (const print::Drawn& d : rec_->Items()) {
            if (d.kind == print::Drawn::Kind::Box && !d.filled) ++cajas;
            if (d.kind == print::Drawn::Kind::Box && d.filled) ++rellenos;
            if (d.kind == print::Drawn::Kind::Arc) ++arcos;
        }
        EXPECT_EQ(cajas > 0, c.cajas);
        EXPECT_EQ(rellenos > 0, c.rellenos);
        EXPECT_EQ(arcos, c.arcos ? 4 : 0) << "two ends of the heading, two of the footer";
        EXPECT_NE(Find("Correa"), nullptr) << "the data print in every style";
        EXPECT_EQ(Find("Número:") != nullptr, QString(c.estilo) != "3");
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
        for (int b = 0; b < 5; ++b) After(l, "[*5*]", 3 + 3 * b) = "1";
    });
    rec_ = &print::UseRecorder();
    Remember(kGrabarAntes, 2);
    Invoice({{"A1", "Correa", "1", "30.00", "30.00"}});
    W().Orden_Imprimir();
    int arcos = 0;
    for (const print::Drawn& d : rec_->Items()) arcos += d.kind == print::Drawn::Kind::Arc;
    EXPECT_EQ(arcos, 2) << "only the heading's ends";
}

TEST_F(DocumentPrintTest, PaymentParagraphCarriesTheScheduleOfInvoices) {
    Layout("Fact");
    Remember(kGrabarAntes, 2);
    Invoice({{"A1", "Neumático", "2", "60.00", "120.00"}});
    Put("txtFPago", "Transferencia");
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
        double a = -1, b = -1;
        FrmUniversal::Devuelve_Par_Lista(c.row, a, b, c.pair);
        EXPECT_DOUBLE_EQ(a, c.v1) << c.row << " pair " << c.pair;
        EXPECT_DOUBLE_EQ(b, c.v2) << c.row << " pair " << c.pair;
    }
}
