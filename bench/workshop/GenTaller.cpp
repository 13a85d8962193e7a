// Writes the data folder of a big workshop through the program's own
// creation services: the master database as an installation makes it, the
// yearly files as the program creates them (with their lookup indexes),
// filled through the data layer. The years are written by child processes
// side by side.
//
//   garvendo_gentaller [folder]            (default: <build>/bench-taller)

#include "Taller.h"

#include "common/Basico.h"
#include "common/MonedaActiva.h"
#include "data/BaseAno.h"
#include "data/Indices.h"
#include "data/Instalacion.h"
#include "data/YearlyFiles.h"
#include "platform/db/Database.h"
#include "platform/files/Paths.h"
#include "settings/frmConfGral.h"
#include "shell/MDIPrinc.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <cmath>
#include <random>

namespace taller {
// GARVENDO_BENCH_FOLDER must be defined by the build as a string literal. The benchmark program
// has the same function, and the two must agree for it to find by default what is written here.
QString DefaultFolder() { return QStringLiteral(GARVENDO_BENCH_FOLDER) + QStringLiteral("/bench-taller"); }
}  // namespace taller

namespace {

using namespace taller;

// An amount as the windows store it: in cents.
double Cents(double v) { return std::round(v * 100) / 100; }

// Hands its argument back, so a call can be wrapped inside an if. The database's error text is
// read only on failure, right after the call that set it.
bool Check(bool ok, const char* what) {
    if (!ok) std::fprintf(stderr, "error (%s): %s\n", what, qPrintable(db::Err::Description()));
    return ok;
}

// Parent and children both call this before anything else touches the data, because the paths from
// Basico::Ruta_Fichero and the yearly files depend on it.
void UseFolder(const QString& folder) {
    files::SetProgramFolder(folder);
    frmConfGral().RutaDef.clear();  // the data folder is the program folder
}

// Writes what the years share: currency, articles, clients, series and vehicles. It stops at the
// first failure, and main then starts no child.
bool Masters() {
    // The currency file the first-run country choice writes (Spain: euros,
    // two decimals), which every amount shown reads.
    if (!monedas::Graba(QStringLiteral("Euros"), QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("€"))) {
        std::fprintf(stderr, "error: money.jpg\n");
        return false;
    }
    if (!Check(Instalacion::Prepara_Ventas(), "Ventas.mdb")) return false;
    // The master files brought up to date as the program's first start does
    // (the series, the taxes, the counters' series).
    MDIPrinc().Actualiza_Mod();
    // Drops any error left by the update, so a later Check does not print it as the cause of its
    // own failure.
    db::Err::Clear();
    db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
    if (!Check(ventas.IsOpen(), "Ventas.mdb")) return false;
    // A fixed seed gives the same articles at each generation, so timings taken on different
    // folders can be compared. An added or moved draw changes all the values after it.
    std::mt19937 rnd(7);
    // One transaction covers the 50,000 articles, the 20,000 clients and the extra series, which
    // avoids a commit per row. An early return leaves without CommitTrans.
    ventas.BeginTrans();
    static const char* const families[] = {"Filtros", "Frenos", "Aceites", "Neumáticos", "Baterías", "Lámparas"};
    for (int i = 0; i < kArticles; ++i) {
        // Prices go from 1.00 to 400.99: the draw gives 0 to 39999 cents, and 1 is added.
        const double pvp = 1 + int(rnd() % 40000) / 100.0;
        // CInt counts from 1 while the code counts from 0: the first article has CInt 1, the code
        // "8400000000000" and the name "nº 1". Year builds the same code and name for its lines,
        // so a change here belongs there too. The cost is 60 % of the price.
        if (!Check(ventas.Execute(QStringLiteral("INSERT INTO Arts (CInt, CBarras, Concepto, Marca, Familia, Existencias, "
                                                 "PVPMon1, PVPMon2, PUCMon1, PUCMon2, Iva) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                  {i + 1, ArticleCode(i), QStringLiteral("Artículo de taller nº %1").arg(i + 1),
                                   QStringLiteral("Marca %1").arg(i % 300), QString::fromUtf8(families[i % 6]),
                                   int(rnd() % 50), pvp, pvp, pvp * 0.6, pvp * 0.6, QStringLiteral("21")}),
                   "Arts"))
            return false;
    }
    for (int i = 0; i < kClients; ++i) {
        // The code and the name "Cliente n Núñez" are built again from the same number for the
        // vehicles and the documents; the three places must stay alike for the records to match.
        // Postal codes run from 28000 to 28999.
        if (!Check(ventas.Execute(QStringLiteral("INSERT INTO Clientes (Codigo, Nombre, Dni, Calle, CPostal, Población, "
                                                 "Provincia, Tfno1) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                                  {ClientCode(i), QStringLiteral("Cliente %1 Núñez").arg(i),
                                   QStringLiteral("%1X").arg(10000000 + i), QStringLiteral("Calle Mayor %1").arg(i % 200),
                                   QStringLiteral("28%1").arg(i % 1000, 3, 10, QLatin1Char('0')),
                                   QStringLiteral("Móstoles"), QStringLiteral("Madrid"),
                                   QStringLiteral("6%1").arg(10000000 + i)}),
                   "Clientes"))
            return false;
    }
    // The second series beside the default one ("") that an installation has.
    if (!Check(ventas.Execute(QStringLiteral("INSERT INTO Series (Serie, Defecto, Imprimir) VALUES ('B', 0, 1)")),
               "Series"))
        return false;
    if (!Check(ventas.CommitTrans(), "Ventas.mdb")) return false;
    ventas.Close();

    // The vehicles of the clients.
    const QString aparatosPath = Basico::Ruta_Fichero(QStringLiteral("Aparatos.mdb"));
    db::Database aparatos = db::Database::Create(aparatosPath);
    if (!Check(aparatos.IsOpen(), "Aparatos.mdb")) return false;
    aparatos.BeginTrans();
    if (!Check(aparatos.Execute(QStringLiteral(
                   "CREATE TABLE Aparatos (Cliente VARCHAR(50), NSerie VARCHAR(50), Tipo VARCHAR(50), Marca VARCHAR(50), "
                   "Modelo VARCHAR(50), Motor VARCHAR(50), Chasis VARCHAR(50), CodCli VARCHAR(50), FITV VARCHAR(8), "
                   "F_Prox_Rev VARCHAR(8), Observaciones MEMO)")),
               "Aparatos"))
        return false;
    for (int i = 0; i < kVehicles; ++i) {
        // With 30,000 vehicles for 20,000 clients, the first 10,000 clients get two: vehicles 5
        // and 20005 both belong to client 5.
        const int client = i % kClients;
        // FITV and F_Prox_Rev are dates as yyyyMMdd text, on the 15th of a month that cycles with
        // the vehicle: i = 13 gives 13 % 12 + 1 = 2, so 20240215 and 20250215.
        if (!Check(aparatos.Execute(QStringLiteral("INSERT INTO Aparatos (Cliente, NSerie, Tipo, Marca, Modelo, Motor, "
                                                   "Chasis, CodCli, FITV, F_Prox_Rev) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                    {QStringLiteral("Cliente %1 Núñez").arg(client), Plate(i), QStringLiteral("Turismo"),
                                     QStringLiteral("Marca %1").arg(i % 40), QStringLiteral("Modelo %1").arg(i % 400),
                                     QStringLiteral("M%1").arg(i), QStringLiteral("VF%1").arg(i, 12, 10, QLatin1Char('0')),
                                     ClientCode(client), QStringLiteral("2024%1").arg(i % 12 + 1, 2, 10, QLatin1Char('0')) +
                                                             QStringLiteral("15"),
                                     QStringLiteral("2025%1").arg(i % 12 + 1, 2, 10, QLatin1Char('0')) +
                                         QStringLiteral("15")}),
                   "Aparatos"))
            return false;
    }
    if (!Check(aparatos.CommitTrans(), "Aparatos.mdb")) return false;
    aparatos.Close();
    // Comes last, when both master files are filled, committed and closed.
    Indices::Indices_Maestros();
    return true;
}

// One year: 50,000 documents of the eight kinds, about ten lines each
// (articles and labour), due dates and collections of the invoices, stored
// as the document editor stores them, and invoices and delivery notes owing.
bool Year(int year) {
    // The file must exist before the open below, which expects it under yearly::FileName in the
    // folder set by UseFolder.
    Basico::Crea_Base_Ano(year);
    db::Database base = db::Database::Open(Basico::Ruta_Fichero(yearly::FileName(year)));
    if (!Check(base.IsOpen(), "yearly file")) return false;
    // Seeded with the year, so each year has its own documents and they come out the same
    // whichever child finishes first.
    std::mt19937 rnd{unsigned(year)};
    // The last number given, by kind and by series (0 the default one, 1 series B). Each pair
    // counts from 1 without gaps, and the final values become the counters in Ventas.mdb.
    int numbers[8][2] = {};
    const QDate first(year, 1, 1);
    const int days = first.daysInYear();
    if (!Check(base.BeginTrans(), "transaction")) return false;
    for (int doc = 0; doc < kDocsPerYear; ++doc) {
        // Draws a kind by weight: 520 less 350 leaves 170, less 150 leaves 20, which is under 200,
        // so the kind is Ticket. The loop has no bound of its own: the perMille values must add up
        // to 1000, as they do, or it would run past the table.
        int pick = int(rnd() % 1000), k = 0;
        while (pick >= kKinds[k].perMille) pick -= kKinds[k++].perMille;
        const QString kind = QLatin1String(kKinds[k].name);
        // One document in ten goes to series B. That leaves about 15,750 invoices a year in the
        // default series, and the benchmarks look up numbers as high as 15,000 there.
        const int series = rnd() % 10 == 0 ? 1 : 0;
        const QString serie = series ? QStringLiteral("B") : QStringLiteral("");
        const int numero = ++numbers[k][series];
        // Spreads the documents evenly from 1 January (doc 0) to 31 December (doc 49,999), some
        // 137 a day, so numbers and dates rise together.
        const QDate date = first.addDays(qint64(doc) * days / kDocsPerYear);
        const int client = int(rnd() % kClients);
        const int vehicle = int(rnd() % kVehicles);
        // Between 4 and 16 lines, ten on average.
        const int lines = 4 + int(rnd() % 13);
        double total = 0;
        for (int l = 0; l < lines; ++l) {
            if (l % 10 < 7) {
                const int art = int(rnd() % kArticles);
                const int qty = 1 + int(rnd() % 4);
                const double pvp = 1 + int(rnd() % 40000) / 100.0;
                total += qty * pvp;
                // A table name cannot be a bound parameter, so it is joined from the fixed names
                // in kKinds, giving DetFact for an invoice. Quantities and amounts go in as text,
                // with two decimals for the amounts. iOrden is the position shared with the labour
                // lines.
                if (!Check(base.Execute(QStringLiteral("INSERT INTO Det") + kind +
                                            QStringLiteral(" (Numero, CBarras, Concepto, Cantidad, PVPMon1, PVPMon2, Dto, TotalMon1, "
                                                           "TotalMon2, Serie, NSerie, Tasa, iOrden) "
                                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                        {numero, ArticleCode(art), QStringLiteral("Artículo de taller nº %1").arg(art + 1),
                                         QString::number(qty), QString::number(pvp, 'f', 2), QString::number(pvp, 'f', 2),
                                         QStringLiteral("0"), QString::number(qty * pvp, 'f', 2),
                                         QString::number(qty * pvp, 'f', 2), serie, Plate(vehicle), 21.0, l}),
                           "lines"))
                    return false;
            } else {
                // From 0.5 to 4 hours in half-hour steps, at 45 an hour: 2.5 hours add 112.50 to
                // the total.
                const double hours = 0.5 + int(rnd() % 8) / 2.0;
                total += hours * 45;
                if (!Check(base.Execute(QStringLiteral("INSERT INTO Obra") + kind +
                                            QStringLiteral(" (Numero, Nombre, Horas, Precio, Dto, Total, Tecnico, Serie, "
                                                           "Tasa, iOrden) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                        {numero, QStringLiteral("Mano de obra: revisión y ajuste"), hours, 45.0, 0.0,
                                         hours * 45, QStringLiteral("Técnico %1").arg(l % 6), serie, 21.0, l}),
                           "labour"))
                    return false;
            }
        }
        // Invoices: seven in ten with due dates; the others are paid at once
        // or (one in three) left owing. Delivery notes: one in five not
        // passed on to an invoice, and then owing.
        const int pick2 = int(rnd() % 30);
        // Here k = 0 is Fact and k = 1 is Alb, so this depends on the order of kKinds. Of the 30
        // values of pick2, the first 21 give an invoice due dates.
        const bool dueDates = k == 0 && pick2 < 21;
        // For invoices, 27 to 29 are three of the nine values left without due dates; for delivery
        // notes, 0 to 5 are six of thirty.
        const bool owing = (k == 0 && !dueDates && pick2 >= 27) || (k == 1 && pick2 < 6);
        // Empty for the delivery notes still owing. Otherwise fifty documents in a row share a
        // value: documents 100 to 149 get "E2".
        const QString envio = k == 1 && owing ? QString() : QStringLiteral("E%1").arg(doc / 50);
        // Written after the lines, because the total is known only then. Importe is the amount
        // before tax and TotalMon1 adds 21 %: 100.00 gives 121.00. Pago is "0" only for documents
        // left owing.
        if (!Check(base.Execute(QStringLiteral("INSERT INTO Gral") + kind +
                                    QStringLiteral(" (Numero, Fecha, CodCli, Cliente, TotalMon1, TotalMon2, Iva, Importe, "
                                                   "Envio, Tipo, Marca, Modelo, NSerie, Serie, Estado, Pago) "
                                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                {numero, date, ClientCode(client), QStringLiteral("Cliente %1 Núñez").arg(client),
                                 Cents(total * 1.21), Cents(total * 1.21), 21.0, Cents(total), envio, QStringLiteral("Turismo"),
                                 QStringLiteral("Marca %1").arg(vehicle % 40), QStringLiteral("Modelo %1").arg(vehicle % 400),
                                 Plate(vehicle), serie, QStringLiteral("Terminado"),
                                 owing ? QStringLiteral("0") : QStringLiteral("1")}),
                   "documents"))
            return false;
        // The draw happens only for documents owing, since && stops before it otherwise. Numbers
        // repeat between kinds and series, so a collection needs ID, Nombre_Form and Serie
        // together to point to its document.
        if (owing && rnd() % 2 == 0 &&   // half of them with something collected already
            !Check(base.Execute(QStringLiteral("INSERT INTO Cobros (ID, Corrector, Fecha, Banco, Importe, Nombre_Form, "
                                               "Serie) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                {numero, 1, date.toString(QStringLiteral("yyyyMMdd")), QStringLiteral("Caja"),
                                 Cents(total * 0.5), kind, serie}),
                   "collections"))
            return false;
        if (dueDates) {  // invoices: due dates, most of them collected
            const int dues = 1 + int(rnd() % 3);
            for (int v = 0; v < dues; ++v) {
                // Due 30, 60 and 90 days after the invoice. Those of late invoices fall in the
                // next year but stay in this year's file, with their document.
                const QString due = date.addDays(30 * (v + 1)).toString(QStringLiteral("yyyyMMdd"));
                // Each part is rounded on its own: 121.00 in three is 40.33 each, 120.99 together.
                const double part = Cents(total * 1.21 / dues);
                if (!Check(base.Execute(QStringLiteral("INSERT INTO Vencimientos (ID, Corrector, Fecha, Importe, "
                                                       "Nombre_Form, Serie) VALUES (?, ?, ?, ?, ?, ?)"),
                                        {numero, 1, due, part, kind, serie}),
                           "due dates"))
                    return false;
                // Eight in ten are collected in full, on the due date itself.
                if (rnd() % 10 < 8 &&
                    !Check(base.Execute(QStringLiteral("INSERT INTO Cobros (ID, Corrector, Fecha, Banco, Importe, "
                                                       "Nombre_Form, Serie) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                        {numero, 1, due, QStringLiteral("Caja"), part, kind, serie}),
                           "collections"))
                    return false;
            }
        }
    }
    if (!Check(base.CommitTrans(), "commit")) return false;
    base.Close();
    // The last year's numbers are where the document counters stand, as
    // the editor leaves them after each save.
    if (year == kFirstYear + kYears - 1) {
        // Just the child of the last year opens Ventas.mdb, so the children running side by side
        // do not wait for each other's lock on it.
        db::Database ventas = db::Database::Open(Basico::Ruta_Fichero(QStringLiteral("Ventas.mdb")));
        if (!Check(ventas.IsOpen() && ventas.BeginTrans(), "Ventas.mdb")) return false;
        for (int k = 0; k < 8; ++k)
            for (int s = 0; s < 2; ++s) {
                const QVariantList key{QLatin1String(kKinds[k].name), s ? QStringLiteral("B") : QStringLiteral("")};
                // Deleting first leaves one row for the pair whether or not a counter was there
                // already. The insert reuses the two key values and adds the number as the third.
                if (!Check(ventas.Execute(QStringLiteral("DELETE FROM Contadores WHERE Nombre_Form = ? AND Serie = ?"), key) &&
                               ventas.Execute(QStringLiteral("INSERT INTO Contadores (Nombre_Form, Serie, Contador) "
                                                             "VALUES (?, ?, ?)"),
                                              key + QVariantList{numbers[k][s]}),
                           "Contadores"))
                    return false;
            }
        if (!Check(ventas.CommitTrans(), "Ventas.mdb")) return false;
        ventas.Close();
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Must be set before QApplication is built, which picks its platform then; with it the program
    // runs without a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The parent starts this same program as --year 2017 folder. The exit code is how the child
    // reports success to it.
    if (args.size() >= 4 && args[1] == QLatin1String("--year")) {  // a child: one year
        UseFolder(args[3]);
        return Year(args[2].toInt()) ? 0 : 1;
    }
    // Made absolute so that the children receive the same folder in full.
    const QString folder = QDir(args.size() > 1 ? args[1] : taller::DefaultFolder()).absolutePath();
    // Deletes the folder with everything in it, including one named on the command line, so that
    // no file of an earlier generation is mixed with the new ones.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    UseFolder(folder);
    QElapsedTimer clock;
    clock.start();
    std::printf("Taller grande en %s\n", qPrintable(folder));
    std::printf("  maestros: %d artículos, %d clientes, %d vehículos...", kArticles, kClients, kVehicles);
    std::fflush(stdout);
    if (!Masters()) return 1;
    std::printf(" %.1f s\n", clock.elapsed() / 1000.0);

    // Half the processor's threads, but at least 1 and at most 4: 4 threads give 2 children, 16
    // give 4, and a single one still gives 1.
    const int parallel = std::max(1, std::min(4, QThread::idealThreadCount() / 2));
    QList<QProcess*> running;
    int next = 0, done = 0;
    bool ok = true;
    while (done < kYears) {
        // Tops up the running children to the limit; it is tried again on each turn, so a finished
        // year makes room for the next.
        while (next < kYears && running.size() < parallel) {
            auto* p = new QProcess;
            // Lets the children's error messages through to this console.
            p->setProcessChannelMode(QProcess::ForwardedChannels);
            p->setProperty("year", kFirstYear + next);
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--year"), QString::number(kFirstYear + next), folder});
            running << p;
            ++next;
        }
        for (int i = 0; i < running.size(); ++i) {
            QProcess* p = running[i];
            if (!p->waitForFinished(50)) continue;
            // A crash counts as a failure as well as a non-zero exit code. Once false, ok stays
            // false, but the remaining years are still written.
            ok = ok && p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
            ++done;
            std::printf("  año %d: %d documentos (%d/%d) %.1f s\n", p->property("year").toInt(), kDocsPerYear, done,
                        kYears, clock.elapsed() / 1000.0);
            std::fflush(stdout);
            // The next child moves into this position, so the index steps back to avoid skipping
            // it.
            running.removeAt(i--);
            delete p;
        }
    }
    qint64 bytes = 0;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files)) bytes += f.size();
    std::printf("%s en %.1f s, %.0f MB\n", ok ? "Hecho" : "FALLÓ", clock.elapsed() / 1000.0, bytes / 1048576.0);
    return ok ? 0 : 1;
}
