// A workshop's page foot of many lines (the registry entry, the repairs'
// warranty, the parts kept for the client, data protection) under every
// kind of document: the blocks of the document's end (totals, payment,
// remarks, the conformity text) stand above it in their order, the line
// table ending above them, and a foot too long for the page prints smaller
// before it is cut, never over another text.
#include "documents/DocumentPrintFixture.h"
#include "printouts/PrintoutsFixture.h"
#include "platform/print/Backends.h"
#include "support/PrintCheck.h"

#include <map>

namespace {

const QStringList kPie = {
    QStringLiteral("Inscrita en el Registro Mercantil de Soria, tomo 123, folio 45, hoja SO-6789"),
    QStringLiteral("Número de Registro Industrial de Taller 42/123456, taller autorizado de la rama de mecánica y "
                   "electricidad"),
    QStringLiteral("Las reparaciones están garantizadas durante tres meses o 2.000 kilómetros, lo que antes llegue"),
    QStringLiteral("Las piezas sustituidas quedan a disposición del cliente durante quince días desde la entrega"),
    QStringLiteral("Sus datos se tratan para la gestión de la reparación; puede ejercer sus derechos en el taller"),
    QStringLiteral("Hay hojas de reclamaciones a disposición de los clientes que las soliciten"),
    QStringLiteral("El presupuesto aceptado tiene validez de quince días hábiles desde su fecha"),
    QStringLiteral("El vehículo no recogido en tres días tras el aviso devenga gastos de estancia"),
    QStringLiteral("Cuenta para transferencias: ES00 0000 0000 0000 0000 0000"),
    QStringLiteral("Horario de taller: de lunes a viernes de 8:00 a 13:30 y de 15:30 a 19:00"),
};

const QString kObservaciones = QStringLiteral(
    "Se recomienda revisar el nivel de aceite antes de un mes\r\nNeumáticos traseros al límite de desgaste");

const struct Tipo {
    const char* tipo;
    const char* nombre;
} kTipos[] = {
    {"Fact", "Factura"},   {"Pres", "Presupuesto"}, {"Reps", "Orden de reparación"},  {"Alb", "Albarán"},
    {"Peds", "Pedido"},    {"ACompra", "Albarán de compra"}, {"Compras", "Factura de compra"},
};

// The texts of each page of the last document recorded.
std::map<int, std::vector<const print::Drawn*>> Paginas(const print::Recorder& rec) {
    std::map<int, std::vector<const print::Drawn*>> out;
    for (const print::Drawn& d : rec.Items())
        if (d.kind == print::Drawn::Kind::Text && !d.text.trimmed().isEmpty() && d.document == rec.Documents())
            out[d.page].push_back(&d);
    return out;
}


// A piece of one of the foot's lines (no other text of the page holds one
// of six characters or more).
bool DelPie(const QString& texto, const QStringList& pie) {
    const QString t = texto.simplified();
    if (t.size() < 6) return false;
    for (const QString& l : pie)
        if (l.simplified().contains(t)) return true;
    return false;
}

}  // namespace

class PageFootTest : public DocumentPrintFixture {
protected:
    void SetUp() override {
        DocumentPrintFixture::SetUp();
        Ventas("INSERT INTO Clientes (Codigo, Nombre, Calle, Población, CPostal, Provincia, Dni, Tfno1) "
               "VALUES ('7', 'Transportes Martínez', 'Calle Mayor 1', 'Soria', '42001', 'Soria', 'B42000001', "
               "'975 000 000')");
        Ventas("INSERT INTO Proveedores (Proveedor, Calle, Población, Provincia, Cif) "
               "VALUES ('Transportes Martínez', 'Calle Mayor 1', 'Soria', 'Soria', 'B42000002')");
    }

    // The kind's installed layout with the foot's lines, changed by `cambia`.
    void Disposicion(const QString& tipo, const QStringList& pie, const std::function<void(QStringList&)>& cambia = {}) {
        Layout(tipo, [&](QStringList& l) {
            const int n = After(l, "[*1*]", 7).toInt();
            After(l, "[*1*]", 8 + n + 2) = pie.join(u'^');
            if (cambia) cambia(l);
        });
    }

    // A document of the kind with `lineas` lines, labour, a payment with
    // its collection and due dates and two lines of remarks, printed on
    // the recorder.
    void Imprime(const QString& tipo, int lineas) {
        Remember(kGrabarAntes, 2);
        W().Abre_Tipo(tipo);
        Put("cmbClientes", "Transportes Martínez");
        QList<L> filas;
        for (int i = 1; i <= lineas; ++i)
            filas.append({QStringLiteral("84000%1").arg(i, 8, 10, QLatin1Char('0')),
                          QStringLiteral("Pastillas de freno delanteras, juego %1").arg(i), "2", "45.50", "91.00",
                          i % 2 ? "21" : "10"});
        Lines(filas);
        Labour({{"Sustitución de pastillas de freno", "Luis", 1.5, 48, 0, 72, "21"}});
        Put("txtFPago", "Transferencia a 30 y 60 días");
        if (auto* o = C<QLineEdit>("txtObservaciones")) o->setText(kObservaciones);
        Basico::Fechas_Cobros = {QString(), "10/03/2026"};
        Basico::Importes_Cobros = {0.0, 50.0};
        Basico::Num_Cobros = 1;
        Basico::Fechas_Vencimientos = {QString(), "10/04/2026", "10/05/2026"};
        Basico::Importes_Vencimientos = {0.0, 71.0, 71.0};
        Basico::Num_Vencimientos = 2;
        W().Descripcion = "Ruido al frenar";
        W().Reparacion = "Cambiar pastillas";
        W().Actualiza_Final();
        if (tipo == "Reps")
            Dialogs::QueueModal([](ui::Form& f) {
                for (int i = 0; i < 4; ++i) f.Ctl<QCheckBox>(QString("chImp%1").arg(i))->setChecked(i == 0);
                f.Ctl<QComboBox>("cmbRenuncia")->setCurrentIndex(1);
                QTest::mouseClick(f.Ctl<QPushButton>("cmdOk"), Qt::LeftButton);
            });
        W().Orden_Imprimir();
        if (print::Printer().InDocument()) print::Printer().EndDoc();
    }

    // What a reader finds wrong with the printout of a foot: texts over
    // texts, a foot line missing or a text of the page below the foot's top.
    QStringList Defectos(const QString& nombre, const QStringList& pie, bool entero = true) {
        QStringList out = PrintCheck::Defects(*rec_, nombre) + PrintCheck::PageNumberDefects(*rec_, nombre);
        const auto paginas = Paginas(*rec_);
        for (const auto& [pagina, textos] : paginas) {
            const QString donde = nombre + QStringLiteral(", página %1").arg(pagina);
            double techo = 1e9;
            QStringList todo;
            for (const print::Drawn* d : textos)
                if (DelPie(d->text, pie)) {
                    techo = std::min(techo, PrintCheck::InkBox(*d).top());
                    todo << d->text.simplified();
                }
            const QString leido = todo.join(u' ');
            for (const QString& l : pie)
                if (entero && !leido.contains(l.simplified()))
                    out << donde + QStringLiteral(": falta del pie \"%1\"").arg(l.left(40));
            for (const print::Drawn* d : textos)
                if (!DelPie(d->text, pie) && PrintCheck::InkBox(*d).bottom() > techo + 1)
                    out << donde + QStringLiteral(": \"%1\" baja del techo del pie").arg(d->text.left(40));
        }
        return out;
    }
};

// Every kind, with a foot of one, three, six and ten lines, on its
// installed layout and on one whose payment block was moved down near the
// page's foot: the end blocks stand above the foot and apart.
TEST_F(PageFootTest, EveryKindKeepsTheBlocksOfItsEndAboveAFootOfManyLines) {
    QStringList all;
    for (const Tipo& t : kTipos)
        for (const int n : {1, 3, 6, 10})
            for (const bool bajado : {false, true}) {
                const QStringList pie = kPie.mid(0, n);
                const QString nombre = QStringLiteral("%1, pie de %2 líneas%3")
                                           .arg(QString::fromUtf8(t.nombre))
                                           .arg(n)
                                           .arg(bajado ? QStringLiteral(", forma de pago bajada") : QString());
                SCOPED_TRACE(nombre.toStdString());
                Disposicion(t.tipo, pie, [&](QStringList& l) {
                    if (bajado) After(l, "[*5*]", 20) = "27.4";
                });
                Impresos::Guarda_Pdf(nombre, [&] { Imprime(t.tipo, 6); });
                W().Close();
                QFile::remove(PathOf("pregs.ini"));
                rec_ = &print::UseRecorder();
                Imprime(t.tipo, 6);
                all << Defectos(nombre, pie);
                W().Close();
                QFile::remove(PathOf("pregs.ini"));
            }
    EXPECT_TRUE(all.isEmpty()) << all.join("\n").toStdString();
}

// Where nothing meets the foot, the layout's places stand: no foot, or a
// foot of one short line.
TEST_F(PageFootTest, AFootThatMeetsNothingLeavesTheEndWhereTheLayoutPutsIt) {
    const double cm = 1440 / 2.54;
    for (const QStringList& pie : {QStringList{}, QStringList{QStringLiteral("Taller autorizado 42/123456")}}) {
        SCOPED_TRACE(pie.join(' ').toStdString());
        Disposicion("Fact", pie);
        rec_ = &print::UseRecorder();
        Imprime("Fact", 6);
        EXPECT_TRUE(Defectos("Factura", pie).isEmpty()) << Defectos("Factura", pie).join("\n").toStdString();
        const struct {
            const char* texto;
            double y;
        } sitios[] = {{"Forma de pago:", 25.2}, {"Observaciones:", 25.2}, {"Conforme el cliente:", 27.8}};
        for (const auto& s : sitios) {
            const print::Drawn* d = Find(s.texto);
            ASSERT_NE(d, nullptr) << s.texto;
            EXPECT_NEAR(d->y1, s.y * cm, 1) << s.texto;
        }
        // The totals hang from the band's bottom, the table's frames end there.
        double fondo = 0;
        for (const print::Drawn& d : rec_->Items())
            if (d.kind == print::Drawn::Kind::Box && d.x1 < 2 * cm) fondo = std::max(fondo, std::max(d.y1, d.y2));
        EXPECT_NEAR(fondo, 21.5 * cm, 1);
        W().Close();
        QFile::remove(PathOf("pregs.ini"));
    }
}

// A foot longer than the page holds above the end of the document prints
// smaller, never under 7 points, whole while it can; only a foot too long
// at 7 points loses its last lines, and nothing prints over it.
TEST_F(PageFootTest, AFootTooLongForThePagePrintsSmallerBeforeItLosesLines) {
    QStringList veinte, sesenta;
    for (int i = 0; i < 20; ++i) veinte << kPie.at(i % kPie.size()) + QStringLiteral(" (%1)").arg(i + 1);
    for (int i = 0; i < 60; ++i) sesenta << kPie.at(i % kPie.size()) + QStringLiteral(" (%1)").arg(i + 1);
    const struct {
        const QStringList& pie;
        bool entero;
    } casos[] = {{veinte, true}, {sesenta, false}};
    for (const auto& c : casos) {
        const QString nombre = QStringLiteral("Factura, pie de %1 líneas").arg(c.pie.size());
        SCOPED_TRACE(nombre.toStdString());
        Disposicion("Fact", c.pie);
        Impresos::Guarda_Pdf(nombre, [&] { Imprime("Fact", 6); });
        W().Close();
        QFile::remove(PathOf("pregs.ini"));
        rec_ = &print::UseRecorder();
        Imprime("Fact", 6);
        EXPECT_TRUE(Defectos(nombre, c.pie, c.entero).isEmpty()) << Defectos(nombre, c.pie, c.entero).join("\n").toStdString();
        // The foot's size, and the lines it kept: its first ones, in order.
        double tamano = 0;
        QStringList leidas;
        for (const print::Drawn& d : rec_->Items())
            if (d.kind == print::Drawn::Kind::Text && DelPie(d.text, c.pie)) {
                tamano = d.font.Size;
                leidas << d.text.simplified();
            }
        EXPECT_LT(tamano, 10);
        EXPECT_GE(tamano, 7);
        const QString leido = leidas.join(u' ');
        EXPECT_TRUE(leido.startsWith(c.pie.first())) << leido.left(80).toStdString();
        if (!c.entero) {
            EXPECT_DOUBLE_EQ(tamano, 7);
            EXPECT_FALSE(leido.contains(c.pie.last())) << "the last lines go";
            EXPECT_TRUE(leido.contains(c.pie.at(20))) << "cut only past what fits at 7 points";
        }
        // The document's end still prints whole above it.
        for (const char* t : {"Forma de pago:", "Observaciones:", "TOTAL", "Conforme el cliente:"})
            EXPECT_NE(Find(t), nullptr) << t;
        W().Close();
        QFile::remove(PathOf("pregs.ini"));
    }
}

// A long invoice with a long foot over several pages: every line printed
// once, every page numbered, the last page's end and its number above the
// foot; the same in México, whose amount in words stands under the totals,
// and with the header blocks (and the foot) on the first page only.
TEST_F(PageFootTest, ALongDocumentWithALongFootKeepsEveryLineAndNumbersItsPages) {
    const struct {
        const char* pais;
        bool primeraHoja;
    } casos[] = {{"España", false}, {"México", false}, {"España", true}};
    for (const auto& c : casos) {
        const char* pais = c.pais;
        const QString nombre = QStringLiteral("Factura de 40 líneas con pie largo, %1%2")
                                   .arg(pais)
                                   .arg(c.primeraHoja ? QStringLiteral(", cabecera en la primera hoja") : QString());
        SCOPED_TRACE(nombre.toStdString());
        Country(pais);
        const QStringList pie = kPie.mid(0, 6);
        Disposicion("Fact", pie, [&](QStringList& l) {
            if (c.primeraHoja) After(l, "[*1*]", 2) = "01";
        });
        Impresos::Guarda_Pdf(nombre, [&] { Imprime("Fact", 40); });
        W().Close();
        QFile::remove(PathOf("pregs.ini"));
        rec_ = &print::UseRecorder();
        Imprime("Fact", 40);
        EXPECT_GT(rec_->Pages(), 1);
        EXPECT_TRUE(Defectos(nombre, pie, !c.primeraHoja).isEmpty())
            << Defectos(nombre, pie, !c.primeraHoja).join("\n").toStdString();
        QMap<QString, int> veces;
        for (const QString& t : rec_->Texts())
            if (t.startsWith("84000")) ++veces[t.trimmed()];
        EXPECT_EQ(veces.size(), 40);
        for (auto it = veces.begin(); it != veces.end(); ++it) EXPECT_EQ(it.value(), 1) << it.key().toStdString();
        if (QString(pais) == "México") {
            bool letra = false;
            for (const QString& t : rec_->Texts()) letra = letra || (t.startsWith("*** ") && t.endsWith("M.N. ***"));
            EXPECT_TRUE(letra) << "the amount in words";
        }
        W().Close();
        QFile::remove(PathOf("pregs.ini"));
    }
}

// Sent to a printer queue, a document with a long foot keeps its end above
// the foot as on the PDF's page.
TEST_F(PageFootTest, OnAPrinterQueueTheEndStandsAboveTheFootToo) {
    const QStringList pie = kPie.mid(0, 6);
    Disposicion("Fact", pie);
    auto cola = std::make_unique<ColaGrabada>(print::MakeSystemPrinter("Taller-PDF"));
    rec_ = cola.get();
    print::Printer().SetBackend(std::move(cola));
    Imprime("Fact", 6);
    const QStringList defectos = Defectos("Factura en la cola", pie);
    EXPECT_TRUE(defectos.isEmpty()) << defectos.join("\n").toStdString();
    EXPECT_NE(Find("Forma de pago:"), nullptr);
    rec_ = &print::UseRecorder();
}
