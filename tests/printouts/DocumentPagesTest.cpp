// The printed documents read page by page as the client and the accountant
// read them, with a workshop and a client whose names and addresses are as
// long as their columns hold, forty lines, two rates and the surcharge:
// the header's title clear of the workshop, the party whole, every page of
// a long document numbered, rows as tight as their text, nothing printed
// smaller than 7 points; and the drop-off receipts, with the workshop on
// every copy.
#include "documents/DocumentPrintFixture.h"
#include "printouts/PrintoutsFixture.h"
#include "platform/print/Backends.h"
#include "support/PrintCheck.h"

#include <QFontInfo>
#include <QRegularExpression>
#include <map>
#include <set>

namespace {

const QStringList kTaller = {
    QStringLiteral("TALLERES MECÁNICOS Y ELECTRICIDAD DEL AUTOMÓVIL HERMANOS FERNÁNDEZ DEL NORTE, S.L."),
    QStringLiteral("Polígono Industrial Las Casas, calle C, Nave 7"),
    QStringLiteral("42005 Soria (Soria)"),
    QStringLiteral("Tfno.: 975 123 456   C.I.F.: B42123456"),
};
// 98 and 100 characters.
const QString kCliente =
    QStringLiteral("Talleres y Recambios Hermanos Fernández de la Fuente y Asociados del Norte Sociedad Limitada U");
const QString kCalle =
    QStringLiteral("Polígono Industrial Los Ajustadores, calle de los Ajustadores nº 127, Nave 14 B, puerta trasera");

// The vehicle and what the client asked for, as long as the clerk types them.
// As long as their columns hold: 50 and 20 characters.
const QString kModelo = QStringLiteral("Passat Variant 2.0 TDI 150 CV DSG7 Advance Edition");
const QString kColor = QStringLiteral("Gris Plata metalizad");
const QString kAveria = QStringLiteral(
    "Ruido metálico al frenar en el eje delantero, sobre todo en frío y a baja velocidad; el cliente "
    "indica además vibración en el volante por encima de 100 km/h, testigo de pastillas encendido de forma "
    "intermitente y un chirrido al girar a la izquierda en las rotondas; el ruido desaparece al soltar el freno y "
    "vuelve con el coche cargado, y el pedal se nota más largo de lo normal desde la última revisión, hecha en "
    "otro taller hace unos seis meses");
const QString kReparacion = QStringLiteral(
    "Sustituir pastillas y discos del eje delantero, revisar pinzas y latiguillos, cambiar el líquido de "
    "frenos DOT 4, comprobar el sensor de desgaste y el rodamiento de la rueda delantera izquierda, y "
    "prueba en carretera con el cliente antes de la entrega; avisar al cliente por teléfono antes de montar "
    "piezas que no estén en el presupuesto aceptado y guardar las piezas cambiadas para que las vea");

// The texts of each page of the recording, in the order drawn.
using Paginas = std::map<std::pair<int, int>, std::vector<const print::Drawn*>>;
Paginas PorPagina(const print::Recorder& rec) {
    Paginas out;
    for (const print::Drawn& d : rec.Items())
        if (d.kind == print::Drawn::Kind::Text && !d.text.trimmed().isEmpty()) out[{d.document, d.page}].push_back(&d);
    return out;
}

// A page's texts joined by single blanks, so that a value wrapped over
// several lines reads as it was given.
QString Junto(const std::vector<const print::Drawn*>& textos) {
    QStringList t;
    for (const print::Drawn* d : textos) t << d->text.simplified();
    return t.join(u' ');
}

QString Donde(const std::pair<int, int>& pagina) {
    return QStringLiteral("documento %1, página %2").arg(pagina.first).arg(pagina.second);
}

// Defects of the page numbering: a document of several pages carries
// "Página n de m" on each page, a document of one page none.
QStringList Numeracion(const Paginas& paginas) {
    std::map<int, int> cuenta;
    for (const auto& [clave, textos] : paginas) cuenta[clave.first] = std::max(cuenta[clave.first], clave.second);
    QStringList out;
    static const QRegularExpression numero(QStringLiteral("^Página (\\d+) de (\\d+)$"));
    for (const auto& [clave, textos] : paginas) {
        const int total = cuenta[clave.first];
        QStringList vistos;
        for (const print::Drawn* d : textos)
            if (numero.match(d->text.trimmed()).hasMatch()) vistos << d->text.trimmed();
        const QString esperado = QStringLiteral("Página %1 de %2").arg(clave.second).arg(total);
        if (total > 1 && vistos != QStringList{esperado})
            out << Donde(clave) + QStringLiteral(": se esperaba \"%1\" y hay %2").arg(esperado, vistos.join(", "));
        if (total == 1 && !vistos.isEmpty()) out << Donde(clave) + QStringLiteral(": documento de una página numerado");
    }
    return out;
}

QStringList Pequenos(const Paginas& paginas) {
    QStringList out;
    for (const auto& [clave, textos] : paginas)
        for (const print::Drawn* d : textos)
            if (d->font.Size < 7 - 1e-6)
                out << Donde(clave) + QStringLiteral(": \"%1\" a %2 pt").arg(d->text).arg(d->font.Size);
    return out;
}

// A document keeps to one face: every text resolves to the same family.
QStringList Caras(const Paginas& paginas) {
    std::set<QString> caras;
    for (const auto& [clave, textos] : paginas)
        for (const print::Drawn* d : textos) caras.insert(QFontInfo(print::ToQFont(d->font)).family());
    if (caras.size() <= 1) return {};
    QStringList nombres(caras.begin(), caras.end());
    return {QStringLiteral("mezcla caras: ") + nombres.join(", ")};
}

// How the lines are shared out: every line printed once, and the last page
// of a document of several pages holds more than a lone line besides the
// totals.
QStringList Reparto(const Paginas& paginas, int lineas) {
    static const QRegularExpression codigo(QStringLiteral("^84000(\\d{8})$"));
    std::map<int, int> veces;
    std::map<std::pair<int, int>, int> enPagina;
    for (const auto& [clave, textos] : paginas)
        for (const print::Drawn* d : textos)
            if (const auto m = codigo.match(d->text.trimmed()); m.hasMatch()) {
                ++veces[m.captured(1).toInt()];
                ++enPagina[clave];
            }
    QStringList out;
    for (int i = 1; i <= lineas; ++i)
        if (veces[i] != 1) out << QStringLiteral("la línea %1 se imprime %2 veces").arg(i).arg(veces[i]);
    if (!enPagina.empty() && paginas.size() > 1 && enPagina.rbegin()->second < 2)
        out << Donde(enPagina.rbegin()->first) + QStringLiteral(": la última página lleva una línea sola");
    return out;
}


// Each page of the last document as its texts read, joined.
QStringList Hojas(const print::Recorder& rec) {
    QStringList out;
    for (const auto& [clave, textos] : PorPagina(rec))
        if (clave.first == rec.Documents()) out << Junto(textos);
    return out;
}

}  // namespace

class DocumentPagesTest : public DocumentPrintFixture {
protected:
    void SetUp() override {
        DocumentPrintFixture::SetUp();
        Ventas("INSERT INTO Clientes (Codigo, Nombre, Calle, Población, CPostal, Provincia, Dni, Tfno1, REq) "
               "VALUES ('7', ?, ?, 'San Leonardo de Yagüe', '42140', 'Soria', 'B42000001', '975 000 000', 1)",
               {kCliente, kCalle});
    }

    // The kind's installed layout with the workshop's text and a title.
    void Disposicion(const QString& tipo, const QString& titulo) {
        Layout(tipo, [&](QStringList& l) {
            for (int i = 0; i < kTaller.size(); ++i) After(l, "[*1*]", 8 + i) = kTaller.at(i);
            After(l, "[*2*]", 1) = titulo;
        });
    }

    // A document of the kind with `lineas` article lines at two rates and
    // two labour lines, printed; what was drawn is in rec_.
    void Imprime(const QString& tipo, int lineas, bool resguardos = false, bool tecnicosLargos = false) {
        Remember(kGrabarAntes, 2);
        W().Abre_Tipo(tipo);
        Put("cmbClientes", kCliente);
        QList<L> filas;
        for (int i = 1; i <= lineas; ++i)
            filas.append({QStringLiteral("84000%1").arg(i, 8, 10, QLatin1Char('0')),
                          QStringLiteral("Pastillas de freno delanteras cerámicas, juego %1").arg(i), "2",
                          "1234567.89", "2469135.78", i % 2 ? "21" : "10"});
        Lines(filas);
        Labour({{"Sustitución de pastillas y discos de freno del eje delantero", "Luis", 1.5, 48, 0, 72, "21"},
                {"Diagnosis electrónica", "Ana", 0.5, 48, 0, 24, "21"}});
        W().NSerie = "1234-BCD";
        W().marca = "Volkswagen";
        W().Modelo = "Passat Variant 2.0 TDI";
        W().Descripcion = "Ruido al frenar en el eje delantero";
        W().Reparacion = "Cambiar pastillas y discos";
        if (tecnicosLargos) {
            W().Modelo = kModelo;
            W().Color = kColor;
            W().Descripcion = kAveria;
            W().Reparacion = kReparacion;
        }
        W().Actualiza_Final();
        if (tipo == "Reps")
            Dialogs::QueueModal([resguardos](ui::Form& f) {
                for (int i = 0; i < 4; ++i)
                    f.Ctl<QCheckBox>(QString("chImp%1").arg(i))->setChecked(resguardos ? i > 0 : i == 0);
                f.Ctl<QComboBox>("cmbRenuncia")->setCurrentIndex(1);
                QTest::mouseClick(f.Ctl<QPushButton>("cmdOk"), Qt::LeftButton);
            });
        W().Orden_Imprimir();
        if (print::Printer().InDocument()) print::Printer().EndDoc();
    }
};

TEST_F(DocumentPagesTest, LongDocumentsPrintTheirHeaderPartiesAndLinesWholeAndNumberTheirPages) {
    const struct {
        const char* nombre;
        const char* tipo;
        const char* titulo;
        int lineas;
        int paginasMaximas;   // rows as tight as their text
    } casos[] = {
        {"Factura", "Fact", "Factura", 12, 2},
        // The pages the lines run on from hold them down to the conformity
        // text: 40 lines of two rows take three pages, not four.
        {"Orden de reparación de 40 líneas", "Reps", "Orden de Reparación", 40, 3},
        {"Presupuesto de 40 líneas", "Pres", "Presupuesto", 40, 3},
        {"Albarán", "Alb", "Albarán", 3, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Disposicion(c.tipo, c.titulo);
        Impresos::Guarda_Pdf(QString::fromUtf8(c.nombre), [&] { Imprime(c.tipo, c.lineas); });
        rec_ = &print::UseRecorder();
        Imprime(c.tipo, c.lineas);
        const Paginas paginas = PorPagina(*rec_);
        ASSERT_FALSE(paginas.empty());
        EXPECT_LE(rec_->Pages(), c.paginasMaximas);

        QStringList defectos = PrintCheck::Defects(*rec_, QString::fromUtf8(c.nombre));
        defectos << Numeracion(paginas) << Pequenos(paginas) << Caras(paginas) << Reparto(paginas, c.lineas);
        for (const auto& [clave, textos] : paginas) {
            const QString todo = Junto(textos);
            // The party whole, on every page that carries the header.
            if (todo.contains(kTaller.first().left(20))) {
                for (const QString& v : {kCliente, kCalle})
                    if (!todo.contains(v.simplified())) defectos << Donde(clave) + QStringLiteral(": no se lee entero \"%1\"").arg(v);
            }
            // The title, the number and the date keep clear of the workshop's
            // lines, not only off them: a millimetre at least.
            std::vector<QRectF> taller, documento;
            const QString lineasTaller = kTaller.join(u'\n');
            for (const print::Drawn* d : textos) {
                const QString t = d->text.trimmed();
                if (t.size() > 3 && lineasTaller.contains(t)) taller.push_back(PrintCheck::InkBox(*d));
                if (t == QString::fromUtf8(c.titulo) || t == QLatin1String("Número:") || t == QLatin1String("Fecha:"))
                    documento.push_back(PrintCheck::InkBox(*d));
            }
            if (clave.second == 1)
                for (const QString& v : kTaller)
                    if (!todo.contains(v.simplified())) defectos << Donde(clave) + QStringLiteral(": no se lee entero \"%1\"").arg(v);
            for (const QRectF& a : documento)
                for (const QRectF& b : taller)
                    if (a.adjusted(-57, -1, 57, 1).intersects(b))
                        defectos << Donde(clave) + QStringLiteral(": el bloque del documento toca el del taller");
        }
        EXPECT_TRUE(defectos.isEmpty()) << defectos.join("\n").toStdString();
        W().Close();
        QFile::remove(PathOf("pregs.ini"));
    }
}

TEST_F(DocumentPagesTest, EveryDropOffReceiptCarriesTheWorkshopAndTheClientWhole) {
    Disposicion("Reps", "Orden de Reparación");
    Impresos::Guarda_Pdf(QStringLiteral("Resguardos largos"), [&] { Imprime("Reps", 3, true); });
    rec_ = &print::UseRecorder();
    Imprime("Reps", 3, true);
    const Paginas paginas = PorPagina(*rec_);
    ASSERT_EQ(paginas.size(), 1u);
    const auto& textos = paginas.begin()->second;
    QStringList defectos = PrintCheck::Defects(*rec_, QStringLiteral("Resguardos")) + Pequenos(paginas) +
                          Caras(paginas);

    // Three copies, each in its third of the page; each one names the
    // workshop and prints the client's name and address whole.
    const double tercio = rec_->PrintableTwips(print::vbPRORPortrait).height() / 3;
    for (int copia = 0; copia < 3; ++copia) {
        std::vector<const print::Drawn*> suyos;
        for (const print::Drawn* d : textos)
            if (d->y1 >= copia * tercio - 1 && d->y1 < (copia + 1) * tercio - 1) suyos.push_back(d);
        const QString todo = Junto(suyos);
        for (const QString& v : {kTaller.first(), kCliente, kCalle})
            if (!todo.contains(v))
                defectos << QStringLiteral("copia %1: no se lee entero \"%2\"").arg(copia + 1).arg(v);
    }
    EXPECT_TRUE(defectos.isEmpty()) << defectos.join("\n").toStdString();
}

TEST_F(DocumentPagesTest, LongVehicleBreakdownAndRepairTextsPrintWholeAboveTheLines) {
    Disposicion("Reps", "Orden de Reparación");
    Impresos::Guarda_Pdf(QStringLiteral("Orden con avería larga"), [&] { Imprime("Reps", 12, false, true); });
    rec_ = &print::UseRecorder();
    Imprime("Reps", 12, false, true);
    const Paginas paginas = PorPagina(*rec_);
    ASSERT_FALSE(paginas.empty());
    QStringList defectos = PrintCheck::Defects(*rec_, QStringLiteral("Orden con avería larga")) +
                          Pequenos(paginas) + Numeracion(paginas) + Reparto(paginas, 12);
    for (const auto& [clave, textos] : paginas) {
        const QString todo = Junto(textos);
        for (const QString& v : {kModelo + QStringLiteral(" / ") + kColor, kAveria, kReparacion})
            if (!todo.contains(v.simplified()))
                defectos << Donde(clave) + QStringLiteral(": no se lee entero \"%1\"").arg(v.left(40));
        // The texts above the table, drawn after the breakdown's caption
        // and before the first table heading, end above that heading.
        double pieTextos = 0, cabecera = 1e9;
        bool enAveria = false;
        for (const print::Drawn* d : textos) {
            const QString t = d->text.simplified();
            if (t == QStringLiteral("Avería:")) enAveria = true;
            if (t == QStringLiteral("Código") || t == QStringLiteral("Mano de Obra")) {
                cabecera = PrintCheck::InkBox(*d).top();
                break;
            }
            if (enAveria && (kAveria.contains(t) || kReparacion.contains(t)))
                pieTextos = std::max(pieTextos, PrintCheck::InkBox(*d).bottom());
        }
        if (!enAveria) defectos << Donde(clave) + QStringLiteral(": sin avería");
        if (pieTextos >= cabecera) defectos << Donde(clave) + QStringLiteral(": la avería baja hasta la tabla");
    }
    EXPECT_TRUE(defectos.isEmpty()) << defectos.join("\n").toStdString();
}

// A document sent to a printer queue is laid out on the same page and
// margins as its PDF: the queue's pages break where the PDF's do, and the
// foot and the conformity text keep their places.
TEST_F(DocumentPagesTest, AnInvoiceOnAPrinterQueueBreaksItsPagesWhereItsPdfDoes) {
    const auto pdf = print::MakePdfWriter(PathOf("Cola.pdf"), false, "Garvendo PDF");
    const auto cola = print::MakeSystemPrinter("Taller-PDF");
    for (const int o : {print::vbPRORPortrait, print::vbPRORLandscape}) {
        SCOPED_TRACE(o);
        EXPECT_NEAR(cola->PaperTwips(o).width(), pdf->PaperTwips(o).width(), 2);
        EXPECT_NEAR(cola->PaperTwips(o).height(), pdf->PaperTwips(o).height(), 2);
        EXPECT_NEAR(cola->PrintableTwips(o).width(), pdf->PrintableTwips(o).width(), 2);
        EXPECT_NEAR(cola->PrintableTwips(o).height(), pdf->PrintableTwips(o).height(), 2);
    }
    Disposicion("Fact", "Factura");
    rec_ = &print::UseRecorder();
    Imprime("Fact", 40);
    const QStringList enPdf = Hojas(*rec_);
    ASSERT_GT(enPdf.size(), 2);
    auto grabada = std::make_unique<ColaGrabada>(print::MakeSystemPrinter("Taller-PDF"));
    rec_ = grabada.get();
    print::Printer().SetBackend(std::move(grabada));
    W().Close();
    Imprime("Fact", 40);
    const QStringList enCola = Hojas(*rec_);
    ASSERT_EQ(enCola.size(), enPdf.size()) << "páginas en la cola y en el PDF";
    // The second invoice takes the next number; all else is the same.
    static const QRegularExpression numero(QStringLiteral("Número: \\d+"));
    for (int i = 0; i < enPdf.size(); ++i)
        EXPECT_EQ(QString(enCola[i]).remove(numero).toStdString(), QString(enPdf[i]).remove(numero).toStdString())
            << "página " << i + 1;
    rec_ = &print::UseRecorder();
}
