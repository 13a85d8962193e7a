// Fonts and colours of printed elements: the look-up that printing makes
// per element, the window that edits them, and the colour picker.
#include "support/TestEnv.h"

#include "platform/files/TextFile.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/VbColor.h"
#include "printlayout/frmColores.h"
#include "printlayout/frmFuentes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMouseEvent>

namespace {

// One seven-line record.
QStringList Registro(const QString& nombre, const QString& cara, const QString& tamano, bool negrita,
                     const QString& color) {
    // The order of the seven lines is name, face, size, bold, italic, a sixth line that stays "0"
    // here, and colour. The colour goes in as plain text, so a case can give it in decimal, as
    // "&H..." hexadecimal or as something that is no number.
    return {nombre, cara, tamano, negrita ? "1" : "0", "0", "0", color};
}

// Plays a click on one palette of the picker by sending the press and the release straight to the
// label. sendEvent returns only once the event is handled, so the picker has dealt with both when
// this returns. The release carries NoButton as its held buttons, as a real one does once the left
// button is up.
void Suelta(ui::Form& f, const char* paleta, QPoint punto) {
    QLabel* pct = f.Ctl<QLabel>(paleta);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(punto), pct->mapToGlobal(QPointF(punto)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pct, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(punto), pct->mapToGlobal(QPointF(punto)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pct, &release);
}

// The key goes to the element list itself, so it does not depend on which control has the focus.
// The list pointer is taken once and used for both events, so the list has to outlive whatever the
// press sets off.
void Tecla(ui::Form& f, int key) {
    QWidget* w = f.Ctl<QListWidget>("lstElementos");
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// Fixture for the look-up, the fonts window and the colour picker. The forms are reached through
// global functions such as frmFuentes(), so several calls within a test talk to the same window
// object.
class FontsColours : public TestEnv {
protected:
    // One expected answer of the look-up. The texts are plain UTF-8 literals, decoded with
    // fromUtf8 where they are used, because section and element names carry accents.
    struct Esperado {
        const char* seccion;
        const char* elemento;
        const char* cara;
        double tamano;
        bool negrita;
        const char* color;
    };
    // Runs one look-up and compares its three results: the font returned, the colour text put into
    // the first argument, and the shared Basico::Letra_Impresion, which must equal the font
    // returned. These are EXPECTs labelled with section and element, so a table of cases runs to
    // its end and a failure tells which row it belongs to.
    void Comprueba(const Esperado& e, const QString& tipo, const QString& serie = QString()) {
        QString color;
        const Basico::Fuente f = frmFuentes().Devuelve_Letra_Impresion(color, QString::fromUtf8(e.seccion),
                                                                      QString::fromUtf8(e.elemento), tipo, serie);
        const std::string donde = std::string(e.seccion) + "/" + e.elemento;
        EXPECT_EQ(f.Nombre, QString::fromUtf8(e.cara)) << donde;
        EXPECT_EQ(f.Tamano, e.tamano) << donde;
        EXPECT_EQ(f.Negrita, e.negrita) << donde;
        EXPECT_EQ(color, QString::fromUtf8(e.color)) << donde;
        EXPECT_EQ(Basico::Letra_Impresion, f) << donde;
    }
    QStringList Lines(const QString& name) {
        QStringList l;
        files::ReadLines(PathOf(name), l);
        return l;
    }
};

TEST_F(FontsColours, WithoutAFontsFileElementsPrintWithThePrintingDefaults) {
    // These defaults are not those of the window's built-in list: the client's "Nombre" is Arial
    // 10 plain here, while the window shows Arial 12 bold for it. Changing one set does not change
    // the other. The colour comes back as the text that is stored, decimal or "&H...", without
    // being converted.
    const Esperado casos[] = {
        {"Datos documento", "Nombre", "Arial Black", 18, false, "16711680"},
        {"Datos cliente", "Nombre", "Arial", 10, false, "000000"},
        {"Datos cliente", "Nombre (reseña)", "Arial", 10, true, "000000"},
        {"Datos final", "Total", "Arial", 10, true, "000000"},
        {"Datos líneas", "Total", "Arial", 10, false, "000000"},
        {"Datos líneas", "Sombreado de la tabla", "Arial", 10, false, "&HC0C0C0"},
        {"", "Datos empresa", "Arial", 10, false, "000000"},
    };
    for (const auto& c : casos) Comprueba(c, "Fact");
}

TEST_F(FontsColours, AFontsFileIsSearchedFromTheSectionsHeading) {
    QStringList l;
    l << Registro("Datos empresa", "Courier New", "12", false, "255");
    l << Registro("-- Datos documento --", "Arial", "10", false, "0");
    // The blanks around 20 match the way the window writes sizes, so reading has to ignore them.
    l << Registro("Nombre", "Times New Roman", " 20 ", true, "&HFF0000");
    // A heading is matched by its letters alone: this one must be found when "Datos cliente" is
    // asked for.
    l << Registro("--------Datoscliente----", "Arial", "10", false, "0");   // other dashes, no blank
    l << Registro("Nombre", "Verdana", "11.5", false, "65280");
    l << Registro("---- Datos final ----", "Arial", "10", false, "0");
    l << Registro("Nombre (reseña)", "Tahoma", "9", true, "128");
    l << "Total" << "Georgia";   // cut short by the end of the file
    ASSERT_TRUE(files::WriteLines(PathOf("tlConfImpFact.ini"), l));
    // The search starts at the section's heading and does not stop at the next one. "Nombre" of
    // the client skips the Times New Roman record because that lies above its heading, while
    // "Nombre (reseña)" runs past the heading of "Datos final" to reach Tahoma. The record cut
    // short gives size 0, no bold and an empty colour. Once a file exists the built-in defaults
    // are not consulted: the shading comes back as "000000", not "&HC0C0C0".
    const Esperado casos[] = {
        {"", "Datos empresa", "Courier New", 12, false, "255"},
        {"Datos documento", "Nombre", "Times New Roman", 20, true, "&HFF0000"},
        {"Datos cliente", "Nombre", "Verdana", 11.5, false, "65280"},
        // Missing from its section: taken from a later section.
        {"Datos cliente", "Nombre (reseña)", "Tahoma", 9, true, "128"},
        {"Datos final", "Total", "Georgia", 0, false, ""},
        // Missing altogether, or a section the file lacks: the plain base.
        {"Datos líneas", "Sombreado de la tabla", "Arial", 10, false, "000000"},
        {"Datos técnicos", "Kms", "Arial", 10, false, "000000"},
    };
    for (const auto& c : casos) Comprueba(c, "Fact");
}

TEST_F(FontsColours, PrintingTakesTheSeriesFileThenTheKindsFile) {
    ASSERT_TRUE(files::WriteLines(PathOf("tlConfImpFact.ini"), Registro("Datos empresa", "Arial", "14", false, "1")));
    // The name is built from kind and series, so "Fact" with "B" means tlConfImpFactB.ini. That
    // file does not exist yet, and the kind's size 14 is the answer.
    Comprueba({"", "Datos empresa", "Arial", 14, false, "1"}, "Fact", "B");
    ASSERT_TRUE(files::WriteLines(PathOf("tlConfImpFactB.ini"), Registro("Datos empresa", "Arial", "16", false, "2")));
    Comprueba({"", "Datos empresa", "Arial", 16, false, "2"}, "Fact", "B");
    Comprueba({"", "Datos empresa", "Arial", 14, false, "1"}, "Fact");
    // A file changed after it was read is read again.
    ASSERT_TRUE(files::WriteLines(PathOf("tlConfImpFactB.ini"), Registro("Datos empresa", "Arial", "8", false, "3")));
    // The look-up comes straight after the write and must already give 8, so contents kept from an
    // earlier read may not be used without checking them against the file. The removal below asks
    // the same: the answer must drop back to the kind's 14.
    Comprueba({"", "Datos empresa", "Arial", 8, false, "3"}, "Fact", "B");
    ASSERT_TRUE(QFile::remove(PathOf("tlConfImpFactB.ini")));
    Comprueba({"", "Datos empresa", "Arial", 14, false, "1"}, "Fact", "B");
    // A series that names a path is not followed.
    ASSERT_TRUE(files::WriteLines(PathOf("tlConfImpFact..ini"), Registro("Datos empresa", "Arial", "30", false, "4")));
    // Size 14 shows that the look-up fell back to the kind's file; 30 would mean that the file
    // with two dots in its name had been read.
    Comprueba({"", "Datos empresa", "Arial", 14, false, "1"}, "Fact", "/..");
}

TEST_F(FontsColours, TheElementsFontAndColourAreSetOnThePrinter) {
    ASSERT_TRUE(files::WriteLines(PathOf("tlConfImpAlb.ini"),
                                  Registro("Datos empresa", "Courier New", "12", true, "&HFF0000") +
                                      Registro("Pie de página", "", "0", false, "rojo")));
    frmFuentes().Fija_Letra_Impresion("", "Datos empresa", "Alb");
    EXPECT_EQ(print::Printer().FontName(), "Courier New");
    EXPECT_EQ(print::Printer().FontSize(), 12);
    EXPECT_TRUE(print::Printer().FontBold());
    // The printer's colour is turned back into a VB number, whose low byte is red and high byte
    // blue, so the stored "&HFF0000" has to return as 0xFF0000, which is blue.
    EXPECT_EQ(ui::ToVbColor(print::Printer().ForeColor()), 0xFF0000);
    // No face, no size, a colour that is no number: Arial 8, black.
    frmFuentes().Fija_Letra_Impresion("", "Pie de página", "Alb");
    // The first element left the printer at Courier New 12 bold, so these checks also prove that
    // nothing of it carries over to an element whose record is empty.
    EXPECT_EQ(print::Printer().FontName(), "Arial");
    EXPECT_EQ(print::Printer().FontSize(), 8);
    EXPECT_FALSE(print::Printer().FontBold());
    EXPECT_EQ(ui::ToVbColor(print::Printer().ForeColor()), 0);
}

TEST_F(FontsColours, LookupsOfAHundredLineDocumentAreFast) {
    // The built-in list saved as the kind's file, as the window writes it.
    QStringList l;
    // The list holds the section headings as well as the elements, in file order, so one record
    // for each name gives a file in which sections can be found.
    const QStringList nombres = FrmFuentes::Elementos_Defecto();
    for (const QString& n : nombres) l << Registro(n, "Arial", " 10 ", false, "0");
    ASSERT_TRUE(files::WriteLines(PathOf("tlConfImpFact.ini"), l));
    QElapsedTimer reloj;
    // The clock starts after the file is written, so only look-ups are timed: 100 lines by 6
    // elements make 600, and the 60 totals below bring them to 660. Series "B" has no file, so
    // each of them also goes through the fall-back to the kind's file.
    reloj.start();
    QString color;
    for (int linea = 0; linea < 100; ++linea)
        for (const char* e : {"Código", "Concepto", "Cantidad", "Importe", "Descuento", "Total"})
            frmFuentes().Fija_Letra_Impresion("Datos líneas", QString::fromUtf8(e), "Fact", "B");
    for (int i = 0; i < 60; ++i) frmFuentes().Devuelve_Letra_Impresion(color, "Datos final", "Total", "Fact", "B");
    const qint64 ms = reloj.elapsed();
    EXPECT_LT(ms, Budget(100)) << "660 look-ups took " << ms << " ms";
    RecordProperty("lookups_ms", int(ms));
}

TEST_F(FontsColours, WindowEditsTheBuiltInListAndSavesIt) {
    // The script has to be queued before Entrar, which shows the window modally and returns only
    // when it has closed. A failed ASSERT in here leaves the lambda, not the test.
    ui::Dialogs::QueueModal([](ui::Form& f) {
        auto* lista = f.Ctl<QListWidget>("lstElementos");
        ASSERT_EQ(lista->count(), 66);
        EXPECT_EQ(f.Caption(), "Configuración de colores y tipos de letra");
        EXPECT_EQ(f.Ctl<QComboBox>("cmbTipo")->currentText(), "Arial");
        // A heading hides the font controls.
        lista->setCurrentRow(9);
        // isHidden looks at the control's own flag, so the answer does not depend on whether the
        // windows around it are on screen.
        EXPECT_TRUE(f.Ctl<QWidget>("Frame1")->isHidden());
        // Entry 11, "Nombre" of the client: Arial 12 bold.
        lista->setCurrentRow(10);
        EXPECT_FALSE(f.Ctl<QWidget>("Frame1")->isHidden());
        EXPECT_EQ(f.Ctl<QLineEdit>("txtTamano")->text(), "12");
        EXPECT_TRUE(f.Ctl<QCheckBox>("chNegrita")->isChecked());
        EXPECT_FALSE(f.Ctl<QCheckBox>("chCursiva")->isChecked());
        // Entry 4, the document name: a face that may not be installed shows as stored.
        lista->setCurrentRow(3);
        EXPECT_EQ(f.Ctl<QComboBox>("cmbTipo")->currentText(), "Arial Black");
        EXPECT_EQ(f.Ctl<QLineEdit>("txtTamano")->text(), "18");
        // Edit entry 6, "Número".
        lista->setCurrentRow(5);
        f.Ctl<QComboBox>("cmbTipo")->setCurrentText("Courier New");
        // The size is typed with a decimal comma and must be stored with a point, as " 11.5 ".
        f.Ctl<QLineEdit>("txtTamano")->setText("11,5");
        f.Ctl<QCheckBox>("chCursiva")->click();
        // The picker opens inside the click below, and the click does not return until it closes,
        // so its script is queued first.
        ui::Dialogs::QueueModal([](ui::Form& c) { Suelta(c, "pctBasicos", {10, 10}); });
        f.Ctl<QPushButton>("Command1")->click();
        EXPECT_EQ(f.Ctl<QLabel>("lblMuestra")->palette().color(QPalette::WindowText), ui::VbColor(0x8080FF));
        EXPECT_TRUE(f.Ctl<QLabel>("lblMuestra")->font().italic());
        Tecla(f, Qt::Key_F6);
    });
    frmFuentes().Entrar("ConfImpFact.ini");
    // Without this check a window that never opened would pass unnoticed, as the expectations
    // inside the scripts would simply not run.
    EXPECT_TRUE(ui::Dialogs::ScriptConsumed());
    const QStringList l = Lines("tlConfImpFact.ini");
    ASSERT_EQ(l.size(), 66 * 7);
    EXPECT_EQ(l.mid(5 * 7, 7), QStringList({"Número", "Courier New", " 11.5 ", "0", "1", "0",
                                            QString::number(0x8080FF)}));
    EXPECT_EQ(l.mid(3 * 7, 7), QStringList({"Nombre", "Arial Black", " 18 ", "0", "0", "0", "16711680"}));
    EXPECT_EQ(l.mid(50 * 7, 7),
              QStringList({"Sombreado de la tabla", "Arial", " 10 ", "0", "0", "0", "&HC0C0C0"}));
    EXPECT_EQ(l.mid(4 * 7, 4), QStringList({"Nombre(reseña)", "Arial", " 10 ", "1"}));
    // What the window saved is what prints.
    QString color;
    // Asks through the same form object that has just saved, so the look-up must see the new file.
    const Basico::Fuente f = frmFuentes().Devuelve_Letra_Impresion(color, "Datos documento", "Número", "Fact");
    EXPECT_EQ(f.Nombre, "Courier New");
    EXPECT_TRUE(f.Cursiva);
}

TEST_F(FontsColours, WindowOfASeriesStartsFromTheKindsFileAndEscapeSavesNothing) {
    QStringList l;
    // 120 records are 20 more than the window takes, and their distinct names show which ones were
    // kept.
    for (int i = 1; i <= 120; ++i) l << Registro(QString("E%1").arg(i), "Arial", "9", false, "0");
    ASSERT_TRUE(files::WriteLines(PathOf("tlConfImpFact.ini"), l));
    ui::Dialogs::QueueModal([](ui::Form& f) {
        EXPECT_EQ(f.Ctl<QListWidget>("lstElementos")->count(), 100) << "records past the hundredth are left";
        Tecla(f, Qt::Key_Escape);
    });
    frmFuentes().Entrar("ConfImpFactB.ini");
    EXPECT_EQ(frmFuentes().Fichero, "tlConfImpFactB.ini");
    // Opening a series that has no file shows the kind's records but must not create the file;
    // only saving does.
    EXPECT_FALSE(QFile::exists(PathOf("tlConfImpFactB.ini")));

    ui::Dialogs::QueueModal([](ui::Form& f) {
        // No row is selected first: the window opens on the first record, so the edit lands on E1.
        f.Ctl<QLineEdit>("txtTamano")->setText("14");
        f.Ctl<QPushButton>("command2")->click();
    });
    frmFuentes().Entrar("ConfImpFactB.ini");
    const QStringList b = Lines("tlConfImpFactB.ini");
    // 100 records of 7 lines. The kind's file keeps all 840 of its lines.
    ASSERT_EQ(b.size(), 700);
    EXPECT_EQ(b.mid(0, 3), QStringList({"E1", "Arial", " 14 "}));
    EXPECT_EQ(Lines("tlConfImpFact.ini"), l) << "the kind's file is not touched";
}

TEST_F(FontsColours, ColourPickerGivesThePixelUnderThePointerOrWhite) {
    // Colours are VB numbers, so 0x0000FF is red. The basic swatches start at 2 and repeat every
    // 24 pixels across and 21 down: the last point is (2 + 168 + 10, 2 + 105 + 9) = (180, 116),
    // inside column 8 of row 6.
    const struct { const char* paleta; QPoint punto; int color; const char* que; } casos[] = {
        {"pctBasicos", {10, 10}, 0x8080FF, "top-left swatch"},
        {"pctBasicos", {2 + 24 * 7 + 10, 2 + 21 * 5 + 9}, 0xFFFFFF, "last swatch"},
        {"pctBasicos", {2, 2}, 0x808080, "frame of the first swatch"},
        {"pctBasicos", {3, 3}, 0x000000, "inner frame"},
        {"pctBasicos", {0, 0}, 0xC0C0C0, "ground"},
        {"pctComplejos", {5, 0}, 0x808080, "grey first row"},
        {"pctComplejos", {0, 1}, 0x0000FF, "pure red"},
        {"pctComplejos", {0, 186}, 0x7B7B84, "almost grey bottom"},
        {"pctComplejos", {300, 10}, 0xFFFFFF, "released outside"},
    };
    for (const auto& c : casos) {
        // Capturing c by reference is sound because Devuelve_Color runs the script before it
        // returns, within the same turn of the loop.
        ui::Dialogs::QueueModal([&c](ui::Form& f) { Suelta(f, c.paleta, c.punto); });
        EXPECT_EQ(frmColores().Devuelve_Color(), c.color) << c.que;
    }
    ui::Dialogs::QueueModal([](ui::Form& f) { f.Close(); });
    EXPECT_EQ(frmColores().Devuelve_Color(), 0xFFFFFF) << "closed without a colour";
    EXPECT_EQ(frmColores().Caption(), "Selección de color");
}

}  // namespace
