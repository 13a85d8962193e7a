// Page-layout files: the template, reading, writing with the side files,
// the value forms and the small questions printing asks of a layout.
#include "support/TestEnv.h"

#include "common/Basico.h"
#include "data/ModeloConfImp.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"
#include "printlayout/frmConfImp.h"
#include "settings/frmConfGral.h"

#include <QDir>
#include <QFile>
#include <cmath>

namespace {

// Checks how a page layout goes from its text file into the value list in Basico and back to disk.
// The reader numbers the values from 1 straight across the sections and keeps each value's section
// beside it. Later positions therefore depend on two counts: N, value 7, for the company lines,
// and M, value N + 52, for the conformity lines. Each test writes small files, runs frmConfImp on
// them and looks at the list, the files or the last dialog. A read replaces the whole list and the
// writer works from what the last read left there, so the order of calls matters.
class LayoutFiles : public TestEnv {
protected:
    // The result of the read is not checked here; a failed read shows as a mismatch where the list
    // is compared.
    QStringList Lines(const QString& path) {
        QStringList l;
        files::ReadLines(path, l);
        return l;
    }
    // value() returns a default entry for a position outside the list, so a test may ask past the
    // end and get an empty text.
    QString V(int pos) { return Basico::Valores_Impresion.value(pos).Valor; }
    int Seccion(int pos) { return Basico::Valores_Impresion.value(pos).Seccion; }
    int Count(int pos) { return int(std::lround(Basico::Val(V(pos)))); }
    // Values per section of the layout in use.
    QList<int> PorSeccion() {
        // Slot 0 is there only so that sections 1 to 7 index directly, and mid(1) drops it. The
        // helper fits layouts of at most seven sections.
        QList<int> n(8, 0);
        for (int i = 1; i <= Basico::Num_Valores_Impresion; ++i) ++n[Basico::Valores_Impresion[i].Seccion];
        return n.mid(1);
    }
};

TEST_F(LayoutFiles, TemplateIsACompleteSevenSectionA4Layout) {
    // The installation writes the template when it is missing; a kind's
    // layout made from it carries the kind's printed name.
    EXPECT_FALSE(QFile::exists(PathOf("ModeloConfImp.ini")));
    frmConfImp().Lee_Configuraciones_Impresion("ConfImpReps.ini");
    ASSERT_TRUE(QFile::exists(PathOf("ModeloConfImp.ini")));
    ASSERT_TRUE(QFile::exists(PathOf("ConfImpReps.ini")));
    EXPECT_EQ(Basico::Num_Secciones_Impresion, 7);
    // Section 1 has N + 10 values and section 2 has 21, so section 3 starts at N + 32 and its 21st
    // value, N + 52, is M. N must be read first, because the place of M depends on it.
    const int N = Count(7), M = Count(N + 52);
    EXPECT_EQ(Basico::Num_Valores_Impresion, N + M + 101);
    // With these sizes section 3 ends at N + M + 54, and sections 4, 5, 6 and 7 start at N + M +
    // 55, 71, 95 and 96. The offsets used below follow from this.
    EXPECT_EQ(PorSeccion(), QList<int>({N + 10, 21, M + 23, 16, 24, 1, 6}));
    EXPECT_EQ(V(N + 11), "Orden de reparación");
    EXPECT_EQ(V(N + M + 101), "0");
    EXPECT_EQ(Lines(PathOf("ModeloConfImp.ini")), ModeloConfImp::Lineas()) << "the template keeps no name";

    // The blocks lie on an A4 page (printable width under 20 cm) and the
    // line table clears the header blocks above it and the blocks below.
    const double tablaX = Basico::Val(V(N + M + 55)), ancho = Basico::Val(V(N + M + 56));
    const double tablaY = Basico::Val(V(N + M + 57)), alto = Basico::Val(V(N + M + 58));
    EXPECT_LE(tablaX + ancho, 20.0);
    double columnas = 0;
    // The widths are every second value of section 4, from its fifth to its thirteenth.
    for (int p : {59, 61, 63, 65, 67}) columnas += Basico::Val(V(N + M + p));
    EXPECT_LT(columnas, ancho) << "room left for the total column";
    // These positions come before the conformity lines, so they move with N alone; the ones
    // checked below the table move with M as well.
    for (int y : {N + 18, N + 19, N + 24, N + 25, N + 26, N + 27, N + 30, N + 40, N + 41, N + 42, N + 43, N + 49, N + 50})
        EXPECT_LT(Basico::Val(V(y)), tablaY) << "value " << y;
    // The extra 1 asks for a clear centimetre under the table, not just for no overlap.
    for (int y : {N + M + 90, N + M + 93, N + M + 54})
        EXPECT_GT(Basico::Val(V(y)), tablaY + alto + 1) << "value " << y;
    EXPECT_LT(Basico::Val(V(N + M + 54)), 28.0);

    // Every kind gets its own name; the ticket's read of the template makes nothing.
    frmConfImp().Lee_Configuraciones_Impresion("ConfImpACompraB.ini");
    // Count(7) is read again after each load, since the list now belongs to another file and N may
    // differ.
    EXPECT_EQ(V(Count(7) + 11), "Albarán de compra");
    frmConfImp().Lee_Configuraciones_Impresion("ModeloConfImp.ini");
    EXPECT_EQ(V(Count(7) + 11), "");
}

// A damaged count of company or conformity lines never sends a reader past
// the layout's end (a count of 2147483647 once hung the editor's load).
TEST_F(LayoutFiles, ALineCountBeyondTheLayoutIsTakenAsWhatItHolds) {
    frmConfImp().Lee_Configuraciones_Impresion("ConfImpReps.ini");
    QStringList sano = Lines(PathOf("ConfImpReps.ini"));
    const int N = Count(7);
    const int total = Basico::Num_Valores_Impresion;
    // Line of value 7: the first line of section 1 is value 1.
    const int linea = sano.indexOf("[*1*]") + 7;
    // The cases are the largest int, where adding 7 would overflow, a huge count that still fits
    // an int, a double far outside int, and a negative count.
    for (const char* malo : {"2147483647", "30000000", "1e308", "-5"}) {
        SCOPED_TRACE(malo);
        QStringList l = sano;
        // Only the text of one line changes, so the layout still has `total` values and the limits
        // below can use that number.
        l[linea] = malo;
        ASSERT_TRUE(files::WriteLines(PathOf("ConfImpReps.ini"), l));
        frmConfImp().Lee_Configuraciones_Impresion("ConfImpReps.ini");
        const int n = Count(7);
        EXPECT_GE(n, 0);
        // Company lines start at value 8, so no more than total - 7 of them can follow the count.
        EXPECT_LE(n, total - 7);
        // When n has been cut to what the layout holds, n + 52 can lie past the end; V then gives
        // an empty text and the count must still be in range.
        const int m = Count(n + 52);
        EXPECT_GE(m, 0);
        EXPECT_LE(m, total);
    }
    // A sound layout reads as it is.
    ASSERT_TRUE(files::WriteLines(PathOf("ConfImpReps.ini"), sano));
    frmConfImp().Lee_Configuraciones_Impresion("ConfImpReps.ini");
    EXPECT_EQ(Count(7), N);
}

TEST_F(LayoutFiles, ReadingSectionsHeadersAndTheLabourDefaults) {
    // A header has to be the whole line: "[*3*] " with its trailing blank stays in section 1 as
    // its third value. The number of sections comes from the header's own number, so a last header
    // of 6 counts as six although sections 3 to 5 are absent.
    ASSERT_TRUE(files::WriteLines(PathOf("L.ini"), {"suelto", "[*1*]", "a", "", "[*3*] ", "[*0*]", "perdido",
                                                    "[*2*]", "b", "[*6*]", "s"}));
    frmConfImp().Lee_Configuraciones_Impresion("L.ini");
    EXPECT_EQ(Basico::Num_Secciones_Impresion, 7) << "six sections gain the labour captions";
    QStringList valores;
    for (int i = 1; i <= Basico::Num_Valores_Impresion; ++i) valores << V(i);
    EXPECT_EQ(valores, QStringList({"a", "", "[*3*] ", "b", "s", "Mano de Obra", "Horas", "PVP. Hora", "%Dto",
                                    "Total", "0"}))
        << "lines before the first header and under header 0 are dropped; an empty line and an indented "
           "header are values";
    EXPECT_EQ(Seccion(3), 1);
    // Five values come from the file and six labour values are added, so position 11 is the last
    // one of section 7.
    EXPECT_EQ(Seccion(11), 7);

    // The header number may have two digits. The labour section is not added here, as the file
    // does not stop at six sections.
    ASSERT_TRUE(files::WriteLines(PathOf("D.ini"), {"[*1*]", "a", "[*10*]", "b"}));
    frmConfImp().Lee_Configuraciones_Impresion("D.ini");
    EXPECT_EQ(Basico::Num_Secciones_Impresion, 10);
    EXPECT_EQ(Basico::Num_Valores_Impresion, 2);

    // A name that would leave the folder reads nothing and makes nothing.
    frmConfImp().Lee_Configuraciones_Impresion("../ConfImpFact.ini");
    // The two values of the previous read must be gone as well: a refused name leaves an empty
    // list, not the old one.
    EXPECT_EQ(Basico::Num_Valores_Impresion, 0);
    EXPECT_FALSE(QFile::exists(Folder() + "/../ConfImpFact.ini"));
}

TEST_F(LayoutFiles, FranchiseSwitchLivesInTheProgramFolder) {
    QDir(Folder()).mkdir("datos");
    frmConfGral().RutaDef = PathOf("datos");
    ASSERT_TRUE(files::WriteLines(PathOf("datos/ConfImpFactMini.ini"), {"[*1*]", "x"}));
    // Each "ini" in the layout's name turns into "fran", the one inside "Mini" too, which gives
    // ConfImpFactMfran.fran. The blanks around the digit do not count.
    ASSERT_TRUE(files::WriteLines(PathOf("ConfImpFactMfran.fran"), {" 1 "}));
    // The copy in the data folder holds the opposite digit, so franqui tells which of the two
    // files was read.
    ASSERT_TRUE(files::WriteLines(PathOf("datos/ConfImpFactMfran.fran"), {"0"}));
    frmConfImp().Lee_Configuraciones_Impresion("ConfImpFactMini.ini");
    EXPECT_EQ(frmConfImp().franqui, 1) << "the series Mini's franchise file, beside the program";

    ASSERT_TRUE(files::WriteText(PathOf("ConfImpFactMfran.fran"), ""));
    frmConfImp().Lee_Configuraciones_Impresion("ConfImpFactMini.ini");
    // franqui was 1 after the previous read, so this also shows that a read resets it.
    EXPECT_EQ(frmConfImp().franqui, 0) << "an empty file";
    // Puts the data folder setting back, so that later code does not look in "datos".
    frmConfGral().RutaDef.clear();
}

TEST_F(LayoutFiles, WriterReplacesTheTextsBehindTheirCountsAndWritesTheSideFiles) {
    // Five company lines and two conformity lines in a complete layout.
    QStringList l{"[*1*]", "logo.bmp", "01", "1", "2", "3", "4", "5", "e1", "e2", "e3", "e4", "e5", "6", "7", "pie"};
    l << "[*2*]";
    for (int i = 1; i <= 21; ++i) l << QString("2.%1").arg(i);
    // With the 21 values of section 2 appended, size - 21 is 2.1 and size - 20 is 2.2.
    l[l.size() - 20] = "2,5@3,25";   // 2.2: decimal commas become points
    l << "[*3*]";
    for (int i = 1; i <= 20; ++i) l << QString("3.%1").arg(i);
    // The "2" is the 21st value of section 3, at position 5 + 52 = 57: the count that says c1 and
    // c2 are conformity lines.
    l << "2" << "c1" << "c2" << "3.x" << "3.y";
    l << "[*4*]";
    for (int i = 1; i <= 16; ++i) l << QString("4.%1").arg(i);
    l << "[*5*]";
    for (int i = 1; i <= 24; ++i) l << QString("5.%1").arg(i);
    l << "[*6*]" << "1";
    ASSERT_TRUE(files::WriteLines(PathOf("ConfImpFact.ini"), l));
    frmConfImp().Lee_Configuraciones_Impresion("ConfImpFact.ini");
    // The file holds 15 + 21 + 25 + 16 + 24 + 1 = 102 values, and the six labour values added on
    // reading make 108.
    ASSERT_EQ(Basico::Num_Valores_Impresion, 5 + 2 + 101);

    Datos_Grabacion_Impresion datos;
    datos.Empresa = "Talleres Ruiz\r\nCalle Mayor, 5\r\n";   // two lines and a final break
    datos.Conformidad = "";
    datos.Franquicia = 1;
    datos.Sin_Precios = 1;
    datos.Copias = "3";
    datos.Color = 0x80FFFF;
    ASSERT_TRUE(frmConfImp().Graba_Configuraciones_Impresion("ConfImpFact.ini", datos));

    frmConfImp().Lee_Configuraciones_Impresion("ConfImpFact.ini");
    // The final break counts as a third, empty line. N drops from 5 to 3, so later values in
    // sections 1 and 2 move back two places: "pie" from 15 to 13, and 2.2 from 17 to 15.
    EXPECT_EQ(Count(7), 3);
    EXPECT_EQ(V(8), "Talleres Ruiz");
    EXPECT_EQ(V(9), "Calle Mayor, 5");
    EXPECT_EQ(V(10), "");
    // Joining uses a bare line feed, so the final break comes back but the carriage returns do
    // not.
    EXPECT_EQ(FrmConfImp::Une_Lineas({V(8), V(9), V(10)}), "Talleres Ruiz\nCalle Mayor, 5\n");
    EXPECT_EQ(V(2), "01") << "the two switch digits keep their text";
    EXPECT_EQ(V(13), "pie");
    EXPECT_EQ(V(15), "2.5@3.25");
    // With N now 3, the old 3.20 and 3.21 are at 54 and 55; no conformity line.
    EXPECT_EQ(V(54), "3.2") << "numbers are stored in their short form";
    EXPECT_EQ(V(55), "0");
    EXPECT_EQ(V(56), "3.x");
    EXPECT_EQ(Basico::Num_Valores_Impresion, 3 + 0 + 101);
    EXPECT_EQ(Basico::Num_Secciones_Impresion, 7);
    const QStringList escritas = Lines(PathOf("ConfImpFact.ini"));
    EXPECT_EQ(escritas.mid(escritas.size() - 7),
              QStringList({"[*7*]", "Mano de Obra", "Horas", "PVP. Hora", "%Dto", "Total", "0"}))
        << "a six-section file is written with the labour section";

    // Side files share the layout's name and change its ending. Numbers are written with a blank
    // on each side, which the readers below must ignore; 0x80FFFF is stored in decimal as 8454143.
    EXPECT_EQ(Lines(PathOf("ConfImpFact.fran")), QStringList({" 1 "}));
    EXPECT_EQ(Lines(PathOf("ConfImpFact.pre")), QStringList({" 1 ", "3"}));
    EXPECT_EQ(Lines(PathOf("ConfImpFact.col")), QStringList({" 8454143 "}));
    EXPECT_EQ(frmConfImp().franqui, 1);
    // The stored switch is the reverse of the question: Sin_Precios 1 means that prices are not
    // shown.
    EXPECT_FALSE(frmConfImp().Muestra_Precios("ConfImpFact.ini"));
    EXPECT_EQ(frmConfImp().Numero_Copias("ConfImpFact.ini"), 3);
    EXPECT_EQ(FrmConfImp::Lee_Numero(frmConfImp().Devuelve_Color_Tabla("ConfImpFact.ini")), 0x80FFFF);
    EXPECT_FALSE(QFile::exists(PathOf("Temp.ini")));
}

TEST_F(LayoutFiles, WriterRefusesWithoutALoadedLayout) {
    // A name outside the folder is used here to empty the value list, whatever was loaded before.
    frmConfImp().Lee_Configuraciones_Impresion("../fuera.ini");
    ASSERT_EQ(Basico::Num_Valores_Impresion, 0);
    ASSERT_TRUE(files::WriteLines(PathOf("ConfImpAlb.ini"), {"[*1*]", "guardado"}));
    EXPECT_FALSE(frmConfImp().Graba_Configuraciones_Impresion("ConfImpAlb.ini", {}));
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "No hay ninguna configuración de impresión cargada: no se ha grabado nada.");
    // The refusal has to come before any file is opened for writing, or the saved layout would be
    // lost.
    EXPECT_EQ(Lines(PathOf("ConfImpAlb.ini")), QStringList({"[*1*]", "guardado"}));
    EXPECT_FALSE(QFile::exists(PathOf("ConfImpAlb.pre")));

    // A file that cannot be written is named, and the old one stays.
    frmConfImp().Lee_Configuraciones_Impresion("ConfImpAlb.ini");
    QDir(Folder()).mkdir("ConfImpAlb.col");   // a folder where the colour file goes
    // A folder cannot be opened as a file, so the colour file fails. A layout is loaded this time;
    // otherwise the earlier refusal would answer first.
    EXPECT_FALSE(frmConfImp().Graba_Configuraciones_Impresion("ConfImpAlb.ini", {}));
    EXPECT_EQ(ui::Dialogs::LastPrompt(), "No se ha podido grabar la configuración de impresión en: ConfImpAlb.col.");
}

TEST_F(LayoutFiles, ValueForms) {
    // The number is the leading run of digits and points, and the text is what follows. A comma
    // ends it, so "2,5" splits into "2" and ",5". An empty value gives "0", but one that starts
    // with anything else gives an empty number.
    const struct { const char* valor; const char* numero; const char* texto; const char* normal; } casos[] = {
        {"3.97Tfno.:", "3.97", "Tfno.:", "3.97Tfno.:"},
        {"12", "12", "", "12"},
        {"5@", "5", "@", "5@"},
        {"@", "", "@", "@"},
        {"2,5", "2", ",5", "2.5"},
        {"1,5@x", "1", ",5@x", "1.5@x"},
        {"10.5*Forma de pago:", "10.5", "*Forma de pago:", "10.5*Forma de pago:"},
        {"Calle Mayor, 5", "", "Calle Mayor, 5", "Calle Mayor, 5"},
        {"", "0", "", ""},
        {"1,5@2,5@x,y", "1", ",5@2,5@x,y", "1.5@2.5@x,y"},
        {"uno@dos@tres", "", "uno@dos@tres", "uno@dos@tres"},
        {"01", "1", "", "01"},
        {" 1.50 ", "", " 1.50 ", "1.5"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(FrmConfImp::SoloNumero(QString::fromUtf8(c.valor)), QString::fromUtf8(c.numero)) << c.valor;
        EXPECT_EQ(FrmConfImp::SoloTexto(QString::fromUtf8(c.valor)), QString::fromUtf8(c.texto)) << c.valor;
        EXPECT_EQ(FrmConfImp::Normaliza_Decimales(QString::fromUtf8(c.valor)), QString::fromUtf8(c.normal)) << c.valor;
    }
    // "&H" is the Visual Basic prefix for hexadecimal; without it the text is read as decimal, and
    // text that is no number gives 0.
    EXPECT_EQ(FrmConfImp::Lee_Numero("&HC0C0C0"), 0xC0C0C0);
    EXPECT_EQ(FrmConfImp::Lee_Numero(" 16711680 "), 16711680);
    EXPECT_EQ(FrmConfImp::Lee_Numero("x"), 0);

    const struct { const char* ruta; int barra; const char* archivo; const char* carpeta; } rutas[] = {
        {"C:\\Logos\\logo.bmp", 9, "logo.bmp", "C:\\Logos"},
        {"logo.bmp", 0, "", ""},
        {"C:\\Logos\\", 9, "", "C:\\Logos"},
        {"C:\\logo.bmp", 3, "logo.bmp", "C:"},
        {"/home/taller/logo.png", 13, "logo.png", "/home/taller"},
    };
    for (const auto& r : rutas) {
        // The position counts from 1 and is that of the last slash of either kind, so 0 means
        // there is none, and then both file and folder are empty.
        EXPECT_EQ(FrmConfImp::PosBarra(r.ruta), r.barra) << r.ruta;
        EXPECT_EQ(FrmConfImp::SoloArchivo(r.ruta), r.archivo) << r.ruta;
        EXPECT_EQ(FrmConfImp::SoloDirectorio(r.ruta), r.carpeta) << r.ruta;
    }

    const struct { const char* texto; QStringList lineas; } textos[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b", ""}},
        {"a\rb", {"a", "b"}},
        {"a\nb", {"a", "b"}},
    };
    // A carriage return with its line feed is one break, and either alone is one too. A final
    // break adds an empty line, while an empty text has no lines at all.
    for (const auto& t : textos) EXPECT_EQ(FrmConfImp::Corta_Lineas(t.texto), t.lineas) << t.texto;
}

TEST_F(LayoutFiles, PricesCopiesColourAndCompanyText) {
    // With no side files yet, the defaults apply: prices shown, one copy, grey table.
    EXPECT_TRUE(frmConfImp().Muestra_Precios("ConfImpPres.ini"));
    EXPECT_EQ(frmConfImp().Numero_Copias("ConfImpPres.ini"), 1);
    EXPECT_EQ(frmConfImp().Devuelve_Color_Tabla("ConfImpPres.ini"), "&HC0C0C0");

    // A missing second line means one copy, but a second line that is blank or not a number means
    // 0.
    const struct { QStringList pre; bool precios; int copias; } casos[] = {
        {{" 0 "}, true, 1},
        {{" 1 ", ""}, false, 0},
        {{"1", " 2 "}, false, 2},
        {{"0", "dos"}, true, 0},
        {{}, true, 1},
    };
    for (const auto& c : casos) {
        ASSERT_TRUE(files::WriteLines(PathOf("ConfImpPres.pre"), c.pre));
        EXPECT_EQ(frmConfImp().Muestra_Precios("ConfImpPres.ini"), c.precios) << c.pre.join("|").toStdString();
        EXPECT_EQ(frmConfImp().Numero_Copias("ConfImpPres.ini"), c.copias) << c.pre.join("|").toStdString();
    }
    ASSERT_TRUE(files::WriteText(PathOf("ConfImpPres.col"), ""));
    EXPECT_EQ(frmConfImp().Devuelve_Color_Tabla("ConfImpPres.ini"), "&HC0C0C0");
    ASSERT_TRUE(files::WriteLines(PathOf("ConfImpPres.col"), {" 255 "}));
    EXPECT_EQ(frmConfImp().Devuelve_Color_Tabla("ConfImpPres.ini"), "255");

    EXPECT_EQ(frmConfImp().Devuelve_Datos_Empresa("Fact"), "");
    ASSERT_TRUE(files::WriteLines(PathOf("ConfImpFact.ini"),
                                  {"[*1*]", "", "0", "1", "1", "1", "1", " 3 ", "", "Talleres Ruiz", "Calle Mayor",
                                   "fuera"}));
    EXPECT_EQ(frmConfImp().Devuelve_Datos_Empresa("Fact"), "Talleres Ruiz Calle Mayor");
}

TEST_F(LayoutFiles, SeriesFileIsMadeOnceFromTheKindsFile) {
    ASSERT_TRUE(files::WriteLines(PathOf("ConfImpAlb.ini"), {"[*1*]", "base"}));
    frmConfImp().Fichero_Serie("ConfImpAlb.ini", "B");
    EXPECT_EQ(frmConfImp().Fichero, "ConfImpAlbB.ini");
    EXPECT_EQ(Lines(PathOf("ConfImpAlbB.ini")), QStringList({"[*1*]", "base"}));
    // Changing the series file first lets the second call show whether it copies again.
    ASSERT_TRUE(files::WriteLines(PathOf("ConfImpAlbB.ini"), {"[*1*]", "serie"}));
    frmConfImp().Fichero_Serie("ConfImpAlb.ini", "B");
    EXPECT_EQ(Lines(PathOf("ConfImpAlbB.ini")), QStringList({"[*1*]", "serie"})) << "an existing file stays";
    // An empty series selects the kind's own file.
    frmConfImp().Fichero_Serie("ConfImpAlb.ini", "");
    EXPECT_EQ(frmConfImp().Fichero, "ConfImpAlb.ini");
}

}  // namespace
