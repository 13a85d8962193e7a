#pragma once
// Every printout of the program on the recording printer, with long data:
// the fixture installs a data folder with the main window up and the test
// printer chosen; Check reads back what was drawn.
#include "common/Basico.h"
#include "common/Basico_Sesion.h"
#include "data/BaseAno.h"
#include "data/Instalacion.h"
#include "data/YearlyFiles.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/print/Backends.h"
#include "platform/print/Printer.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "settings/MonedaActiva.h"
#include "shell/MDIPrinc.h"
#include "support/PrintCheck.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <functional>

// Texts as long as the columns hold.
// A recorder that lays the pages out as a printer queue of the system does:
// on the paper and printable area that queue gives.
class ColaGrabada : public print::Recorder {
public:
    explicit ColaGrabada(std::unique_ptr<print::Backend> cola) : Recorder(cola->DeviceName()), cola_(std::move(cola)) {}
    QSizeF PaperTwips(int orientation) const override { return cola_->PaperTwips(orientation); }
    QSizeF PrintableTwips(int orientation) const override { return cola_->PrintableTwips(orientation); }
private:
    std::unique_ptr<print::Backend> cola_;
};

namespace largo {
// A name of 100 characters, with blanks as names have.
inline QString Nombre(int n = 100) {
    const QString base = QStringLiteral("Talleres y Recambios Hermanos Fernández de la Vega Sociedad Limitada "
                                        "Polígono Industrial Norte Nave Doce ");
    QString t = base.repeated(3).left(n);
    if (t.endsWith(u' ')) t[t.size() - 1] = u'X';
    return t;
}
inline QString Importe() { return QStringLiteral("-123456789.01"); }
inline QString Codigo() { return QStringLiteral("8400000017273"); }
inline QString Fecha() { return QStringLiteral("31/12/2026"); }
// The whole numbers the data holds, for the check of numbers printed cut.
inline QStringList Numeros() {
    return {Importe(), Importe().mid(1), QStringLiteral("123456789"), QStringLiteral("-123456789"),
            QStringLiteral("123456.78"), QStringLiteral("999999"), QStringLiteral("9999"), Codigo()};
}
}  // namespace largo

class Impresos : public TestEnv {
protected:
    void SetUp() override {
        TestEnv::SetUp();
        Basico::Reinicia_Sesion();
        ASSERT_TRUE(files::WriteLines(PathOf("ConfIni.ini"), {"0", "España"}));
        ASSERT_TRUE(Instalacion::Prepara_Ventas());
        ASSERT_TRUE(monedas::Graba("Euro", "2", "2", "€"));
        MDIPrinc().Actualiza_Mod();
        MDIPrinc().Muestra();
        Basico::Moneda_Activa = "1";
        Basico::Usuario_Actual = QStringLiteral("Ana");
        ui::Dialogs::ClearShown();
        auto* list = MDIPrinc().Ctl<QComboBox>("cmbImpresora");
        ASSERT_NE(list, nullptr);
        list->addItem("Impresora de pruebas");
        list->setCurrentIndex(list->count() - 1);
        year_ = QDate::currentDate().year();
        Basico::Crea_Base_Ano(year_);
        rec_ = &print::UseRecorder();
        PrintCheck::SetWholeNumbers(largo::Numeros());
    }
    void TearDown() override {
        for (ui::Form* f : abiertas_)
            if (f->IsLoaded()) f->Close();
        CierraPrincipal();
        print::UseRecorder();
        TestEnv::TearDown();
    }
    void Sql(const QString& fichero, const QString& sql, const QVariantList& params = {}) {
        db::Database d = db::Database::Open(Basico::Ruta_Fichero(fichero));
        ASSERT_TRUE(d.IsOpen()) << fichero.toStdString();
        ASSERT_TRUE(d.Execute(sql, params)) << sql.toStdString() << ": " << db::Err::Description().toStdString();
        d.Close();
    }
    void Cierra_Despues(ui::Form& f) { abiertas_.push_back(&f); }

    // Runs one printout on a fresh recorder and returns its defects; a
    // printout that draws nothing is a defect too.
    QStringList Imprime(const QString& nombre, const std::function<void()>& imprime) {
        rec_ = &print::UseRecorder();
        imprime();
        if (print::Printer().InDocument()) print::Printer().EndDoc();
        QStringList defects = PrintCheck::Defects(*rec_, nombre);
        if (numeradas_) defects << PrintCheck::PageNumberDefects(*rec_, nombre);
        if (rec_->Texts().isEmpty() && rec_->Items().empty())
            defects << nombre + QStringLiteral(": no imprimió nada");
        Guarda_Pdf(nombre, imprime);
        rec_ = &print::UseRecorder();
        return defects;
    }

    // Imprime for a listing or report: also the pages that stop short, a
    // last page with one row alone, the rows that nothing names and the
    // lines that start or end inside a word of `textos` (the texts the data
    // holds; their words all fit the page).
    QStringList Imprime_Listado(const QString& nombre, const std::function<void()>& imprime,
                                const QStringList& textos = {}) {
        QStringList listado;
        bool primera = true;
        QStringList defects = Imprime(nombre, [&] {
            imprime();
            if (!primera) return;   // again for the kept PDF
            primera = false;
            if (print::Printer().InDocument()) print::Printer().EndDoc();
            listado << PrintCheck::ShortPages(*rec_, nombre) << PrintCheck::LoneLastRows(*rec_, nombre)
                    << PrintCheck::UnnamedRows(*rec_, nombre);
            if (!textos.isEmpty()) listado << PrintCheck::BrokenWords(*rec_, nombre, textos);
        });
        return defects << listado;
    }

    int year_ = 0;
    // Whether the printouts number their pages (sheets of labels do not).
    bool numeradas_ = true;
    print::Recorder* rec_ = nullptr;
    std::vector<ui::Form*> abiertas_;

public:
    // With GARVENDO_KEEP_PDF naming a folder, the printout again as a PDF
    // there (to render and look at).
    static void Guarda_Pdf(const QString& nombre, const std::function<void()>& imprime) {
        const QString dir = qEnvironmentVariable("GARVENDO_KEEP_PDF");
        if (dir.isEmpty()) return;
        print::UsePdf(dir + QStringLiteral("/") + QString(nombre).replace(u' ', u'_') + QStringLiteral(".pdf"));
        imprime();
        if (print::Printer().InDocument()) print::Printer().EndDoc();
    }
};
