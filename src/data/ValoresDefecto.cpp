#include "data/ValoresDefecto.h"

#include "common/Basico.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <cmath>

#include <QVariant>

namespace Basico {

QVector<QString> Nombres_Impuesto(3);
QVector<double> Tasas_Impuesto(3, 0.0);
double Retencion = 0;

namespace {

const double kDefaultRate = 21;
const char* const kDefaultTaxName = "IVA";

// True once a rate of tax 1 came from the tables or from asat.ini.
bool rateLoaded = false;

// Rates are single-precision values: keep the decimal form a single holds
// (5.2 stays 5.2, not 5.19999980926514).
double AsSingle(double v) {
    return QString::number(static_cast<float>(v), 'g', 7).toDouble();
}

// Items of asat.ini that should be rates but do not read as numbers,
// named once per start.
bool taxFileWarned = false;

void WarnTaxFile(const QStringList& bad) {
    if (bad.isEmpty() || taxFileWarned) return;
    taxFileWarned = true;
    QStringList quoted;
    for (const QString& b : bad) quoted << QLatin1Char('"') + b + QLatin1Char('"');
    ui::MsgBox(QStringLiteral("No se ha entendido el fichero de impuestos por defecto %1: %2 no %3 un número.\n"
                              "Se toma como si faltara%4; revise los impuestos en la configuración.")
                   .arg(QDir::toNativeSeparators(Ruta_Fichero(QString::fromLatin1(TaxFileName))),
                        quoted.join(QStringLiteral(", ")),
                        bad.size() == 1 ? QStringLiteral("es") : QStringLiteral("son"),
                        QStringLiteral(" (sin otro valor, el impuesto principal es del %1 %)").arg(kDefaultRate)),
               ui::vbExclamation, QStringLiteral("Atención"));
}

// A rate item: a number with "." as decimal separator, blanks around it
// allowed. False (the item noted in `bad`) for anything else.
bool ReadRate(files::ItemReader& in, double& rate, QStringList& bad) {
    const QString item = in.NextText().trimmed();
    bool ok = false;
    const double v = item.toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        bad << item;
        return false;
    }
    rate = AsSingle(v);
    return true;
}

// The rate of tax 1 as asat.ini gives it (its second item), without
// touching anything else; false when the file does not hold it or it does
// not read as a number.
bool TaxFileRate(double& rate) {
    files::ItemReader in;
    if (!in.Open(Ruta_Fichero(QString::fromLatin1(TaxFileName)))) return false;
    if (in.AtEnd()) return false;
    in.NextText();
    if (in.AtEnd()) return false;
    QStringList bad;
    const bool ok = ReadRate(in, rate, bad);
    WarnTaxFile(bad);
    return ok;
}

void LoadTaxes() {
    bool rateRead = false;
    bool rateTableRead = false;

    db::Err::Clear();
    db::Database base = db::Database::Open(Ruta_Fichero(QStringLiteral("Ventas.mdb")));

    // Name of tax 1.
    db::Err::Clear();
    QVariant name;
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT Nombre FROM Nombres_Imp WHERE Indice = 1"));
        if (!db::Err::Failed() && rs.IsOpen() && !rs.Eof()) name = rs.Field(QStringLiteral("Nombre"));
        rs.Close();
    }
    Nombres_Impuesto[1] = name.isNull() ? QString::fromLatin1(kDefaultTaxName) : name.toString();

    // Default sales rate, else the default-taxes file.
    db::Err::Clear();
    if (base.IsOpen()) {
        db::Recordset rs = base.OpenRecordset(QStringLiteral("SELECT * FROM Tasas_Imp WHERE PVentas=1"));
        if (!db::Err::Failed() && rs.IsOpen()) {
            rateTableRead = true;
            if (!rs.Eof()) {
                const QVariant t1 = rs.Field(QStringLiteral("Tasa1"));
                const QVariant t2 = rs.Field(QStringLiteral("Tasa2"));
                Tasas_Impuesto[1] = t1.isNull() ? kDefaultRate : AsSingle(t1.toDouble());
                Tasas_Impuesto[2] = t2.isNull() ? 0.0 : AsSingle(t2.toDouble());
                rateRead = true;
            } else {
                rateRead = LoadTaxFile() >= 2;
            }
        }
        rs.Close();
    }
    base.Close();
    db::Err::Clear();

    if (rateRead) {
        rateLoaded = true;
    } else if (!rateLoaded) {
        // Nothing gave a rate and none was loaded before: the tax tables are
        // seeded from this value, so never leave 0 % here. A master database
        // without its rate table still has the file's rate to go by.
        double rate = kDefaultRate;
        if (!rateTableRead) TaxFileRate(rate);
        Tasas_Impuesto[1] = rate;
        rateLoaded = true;
    }
}

}  // namespace

int LoadTaxFile() {
    files::ItemReader in;
    if (!in.Open(Ruta_Fichero(QString::fromLatin1(TaxFileName)))) return 0;
    // A rate that does not read as a number counts as missing: its variable
    // keeps its value, the items after it are still read, and the user is
    // told which file was not understood.
    QStringList bad;
    int read = 0;
    double rate = 0;
    auto next = [&](int item) {
        if (in.AtEnd()) return false;
        switch (item) {
        case 1: Nombres_Impuesto[1] = in.NextText(); break;
        case 2:
            if (!ReadRate(in, rate, bad)) return true;
            Tasas_Impuesto[1] = rate;
            rateLoaded = true;
            break;
        case 3: Nombres_Impuesto[2] = in.NextText(); break;
        case 4:
            if (!ReadRate(in, rate, bad)) return true;
            Tasas_Impuesto[2] = rate;
            break;
        default:
            if (!ReadRate(in, rate, bad)) return true;
            Retencion = rate;
            break;
        }
        read |= 1 << (item - 1);
        return true;
    };
    for (int item = 1; item <= 5 && next(item); ++item) {}
    WarnTaxFile(bad);
    // Items read in a row from the first; the rate of tax 1 is in when >= 2.
    int count = 0;
    while (count < 5 && (read & (1 << count))) ++count;
    return count;
}

void Carga_Valores_Defecto() { LoadTaxes(); }

void Carga_Impuestos(const QString& /*Serie*/, double /*Corrector*/) { LoadTaxes(); }

void ResetTaxDefaults() {
    taxFileWarned = false;
    Nombres_Impuesto = QVector<QString>(3);
    Tasas_Impuesto = QVector<double>(3, 0.0);
    Retencion = 0;
    rateLoaded = false;
}

}  // namespace Basico
