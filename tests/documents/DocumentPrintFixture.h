/*
 * Builds a working installation in a test folder and drives the document editor window in it, so
 * that a printout can be read back as a list of drawn items. SetUp writes the files, sets the
 * Basico globals and takes a recorder as the printer; a test then writes a layout and the answers
 * to questions, fills the window and prints. The reading helpers search what rec_ holds. Window
 * and globals are shared by the whole program, so TearDown closes the one and resets the others. A
 * test that needs new counts assigns rec_ again from UseRecorder.
 */
#pragma once
// A document editor ready to print: the master files, the currencies, a
// year's file and the recorder, with helpers that fill a document and read
// back what was printed.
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

// Answers are filed under the question's text, so both strings must match the program's wording to
// the letter, accents included.
inline const QString kGrabarAntes = QStringLiteral("No grabó el presente documento. ¿Desea grabarlo antes de imprimirlo?");
inline const QString kImprimirAhora = QStringLiteral("No se han impreso los datos. ¿Desea imprimirlos ahora?");

class DocumentPrintFixture : public TestEnv {
protected:
    // A fatal failure in here keeps the test body from running, so no test meets a null rec_.
    void SetUp() override {
        TestEnv::SetUp();
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        ASSERT_TRUE(Basico::Crea_Base_Aparatos());
        // Text lines in spite of the .jpg name; the currency names and symbols agree with the
        // Basico globals set below.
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
        // Tests about series insert their own rows, so none may be left from the preparation.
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
        // Takes the output back from a PDF that the test may have chosen.
        print::UseRecorder();
        TestEnv::TearDown();
    }

    static FrmUniversal& W() { return frmUniversal(); }
    template <class T = QWidget>
    static T* C(const char* name) {
        return W().Ctl<T>(QLatin1String(name));
    }
    static void Put(const char* name, const QString& text) {
        // The line edit is tried first and the combo box second; a name that is neither leaves the
        // window as it was.
        if (auto* e = C<QLineEdit>(name)) e->setText(text);
        else if (auto* c = C<QComboBox>(name)) c->setEditText(text);
    }
    static void Exec(const QString& file, const QString& sql, const QVariantList& params = {}) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(file));
        // A failed statement ends this helper, not the calling test, which runs on with the
        // failure recorded.
        ASSERT_TRUE(base.Execute(sql, params)) << sql.toStdString() << db::Err::Description().toStdString();
        base.Close();
    }
    static QVariant Value(const QString& file, const QString& sql, const QVariantList& params = {}) {
        db::Database base = db::Database::Open(Basico::Ruta_Fichero(file));
        const QVariant v = base.Scalar(sql, params);
        base.Close();
        // Drops the error state of the query, so a failed read shows only in the value returned.
        db::Err::Clear();
        return v;
    }
    void Ventas(const QString& sql, const QVariantList& params = {}) { Exec("Ventas.mdb", sql, params); }
    QVariant AnoValue(const QString& sql) { return Value(yearly::FileName(year_), sql); }

    // The kind's layout from the installation's template, changed by `cambia`.
    void Layout(const QString& kind, const std::function<void(QStringList&)>& cambia = {},
                const QStringList& pre = {}) {
        // Starts from the template on each call, so changes made by an earlier call for the same
        // kind are lost. Without `pre` no .pre file is written, and one already there stays.
        QStringList l = ModeloConfImp::Lineas();
        if (cambia) cambia(l);
        ASSERT_TRUE(files::WriteLines(PathOf("ConfImp" + kind + ".ini"), l));
        if (!pre.isEmpty()) ASSERT_TRUE(files::WriteLines(PathOf("ConfImp" + kind + ".pre"), pre));
    }
    // The value after a section header ("[*6*]", 1 is the first value).
    static QString& After(QStringList& l, const QString& header, int n) {
        // Returns a reference, so assigning to the result edits the list. The header must be
        // present, since a search that fails gives -1 and the count would start from the wrong
        // place.
        return l[l.indexOf(header) + n];
    }
    void Country(const QString& pais) { ASSERT_TRUE(files::WriteLines(PathOf("ConfIni.ini"), {"0", pais})); }
    // Keeps a copy of a PDF where GARVENDO_KEEP_PDF says (to look at it).
    void Keep(const QString& pdf, const QString& name) {
        const QString dir = qEnvironmentVariable("GARVENDO_KEEP_PDF");
        if (dir.isEmpty()) return;
        // QFile::copy does not overwrite, so the copy of an earlier run has to go first.
        QFile::remove(dir + "/" + name);
        QFile::copy(pdf, dir + "/" + name);
    }
    static void Remember(const QString& question, short answer) {
        // In these tests 1 stands for yes and 2 for no.
        frmYesNoMem().Graba_Respuesta(question, QStringLiteral("Atención"), answer);
    }

    // Cells as typed, not numbers; the rate comes last so that most lists can leave it out.
    struct L {
        QString code, text, qty, price, total, rate = "21";
    };
    static void Lines(const QList<L>& lines) {
        ui::Grid* g = W().Grid();
        // One row more than the lines: the last stays blank, as the row for the next entry. Two
        // lines give three rows, numbered 1 and 2 and then empty.
        g->SetRows(1 + int(lines.size()));
        for (int r = 0; r < lines.size(); ++r) {
            const QStringList cells{QString::number(r + 1), lines[r].code, lines[r].text, lines[r].qty,
                                    lines[r].price, "", lines[r].total, "", lines[r].rate};
            for (int c = 0; c < 9; ++c) g->SetTextMatrix(r, c, cells[c]);
        }
        for (int c = 0; c < 9; ++c) g->SetTextMatrix(g->Rows() - 1, c, "");
    }
    static void Labour(const QList<Basico::Linea_Obra>& lines) {
        // Entry 0 is a filler and real lines start at 1, so the count is one less than the list's
        // size.
        Basico::Lineas_Obra = {Basico::Linea_Obra{}};
        Basico::Lineas_Obra.append(lines);
        Basico::Num_Lineas_Obra = long(lines.size());
        W().Actualiza_Total_MObra();
    }
    // A new invoice of a client with the lines given.
    void Invoice(const QList<L>& lines, const QString& kind = "Fact") {
        // Opening comes first, then the lines, then the totals that depend on them. Labour added
        // later needs another Actualiza_Final.
        W().Abre_Tipo(kind);
        Put("cmbClientes", "Talleres Ruiz");
        Lines(lines);
        W().Actualiza_Final();
    }
    // Lines printed, in order, that the test gave.
    QStringList Printed(const QString& prefix, int page = 0) const {
        QStringList out;
        // Page 0 takes in all pages. The prefix is compared before trimming, so a leading blank
        // prevents a match.
        for (const QString& t : rec_->Texts(page))
            if (t.startsWith(prefix)) out << t.trimmed();
        return out;
    }
    // The first text drawn that reads as `text` (wrapped lines end in a blank).
    const print::Drawn* Find(const QString& text) const {
        // Points into the recorder's items, so use the result before the next print or a new
        // recorder.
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
