#include "Diseno.h"

#include "details/Detalle.h"
#include "forms/General.h"
#include "forms/Validacion.h"

#include <cmath>

namespace velda::importacion {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

bool igual(const QString& a, const char* b)
{
    return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

QString cabeza(qint64 n, const QString& concepto)
{
    return QStringLiteral("Error en Registro ") + QString::number(n) + QStringLiteral(": los datos del campo ''") + concepto +
           QStringLiteral("'' ");
}
} // namespace

bool FilaDiseno::tomaValor() const
{
    return !formato.trimmed().isEmpty() && !igual(formato, "Null");
}

Diseno cargoDiseno(Database& sistema, int tipoReg)
{
    Diseno d;
    Cursor c = sistema.cursor(QStringLiteral("SELECT Orden, conCepto, Campo, formato, longitud, desde, hasta, ValorMi, ValorMa, "
                                             "Requerido, EsRango, LeyTipo, Obs FROM Importacion WHERE idTipoReg=? ORDER BY Orden"),
                              {tipoReg});
    while (c.next()) {
        FilaDiseno f;
        f.orden = c.value(0).toInt();
        f.concepto = c.value(1).toString();
        f.campo = c.value(2).toString();
        f.formato = c.value(3).toString();
        if (!c.value(4).isNull())
            f.longitud = c.value(4).toInt();
        f.desde = c.value(5).toInt();
        f.hasta = c.value(6).toInt();
        f.valorMi = c.value(7).toString();
        f.valorMa = c.value(8).toString();
        f.requerido = flagValue(c.value(9));
        f.esRango = flagValue(c.value(10));
        f.leyTipo = c.value(11).toString();
        f.obs = c.value(12).toString();
        d.push_back(f);
    }
    return d;
}

const QList<QChar>& delimitadores()
{
    static const QList<QChar> l = {u';', u',', u'\'', u'!'};
    return l;
}

QString textoDelimitador(QChar c)
{
    return c == u'\'' ? QStringLiteral("''") : QString(c);
}

int largoDeDiseno(const Diseno& d)
{
    return d.empty() ? 0 : d.back().hasta;
}

bool esBlanco(const QString& s)
{
    return s.trimmed().isEmpty();
}

std::optional<double> numeroRegional(const QString& s)
{
    const QString t = s.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    QString num;
    if (i < n && (t[i] == u'-' || t[i] == u'+'))
        num += t[i++];
    bool digitos = false, coma = false;
    for (; i < n; ++i) {
        const QChar ch = t[i];
        if (ch >= u'0' && ch <= u'9') {
            num += ch;
            digitos = true;
        } else if (ch == u'.' && !coma) {
            continue; // thousands separator, wherever it stands
        } else if (ch == u',' && !coma) {
            coma = true;
            num += u'.';
        } else {
            return std::nullopt;
        }
    }
    if (!digitos)
        return std::nullopt;
    bool ok = false;
    const double v = num.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString primerPunto(const QString& s)
{
    if (s.contains(u','))
        return s;
    QString r = s;
    const qsizetype p = r.indexOf(u'.');
    if (p >= 0)
        r[p] = u',';
    return r;
}

QDate fechaTexto(const QString& s)
{
    const QString t = s.trimmed();
    QChar sep;
    for (QChar c : t) {
        if (c == u'/' || c == u'-') {
            if (!sep.isNull() && c != sep)
                return {};
            sep = c;
        } else if (c < u'0' || c > u'9') {
            return {};
        }
    }
    if (sep.isNull())
        return {};
    const QStringList p = t.split(sep);
    if (p.size() != 3 || p[0].isEmpty() || p[1].isEmpty() || p[2].isEmpty() || p[0].size() > 2 || p[1].size() > 2 || p[2].size() > 4 ||
        p[2].size() == 3)
        return {};
    int anio = p[2].toInt();
    if (p[2].size() <= 2)
        anio += anio < 30 ? 2000 : 1900;
    return QDate(anio, p[1].toInt(), p[0].toInt());
}

bool cuitValido(const QString& s)
{
    // The written form's dashes drop out; the rest is the screens' rule.
    return validarCuit(soloDigitos(s));
}

std::optional<ErrorPosicion> chequeoPosiciones(const std::vector<CeldaPosicion>& filas, int* largoRegistro)
{
    const int n = int(filas.size());
    std::vector<bool> dato(n);
    std::vector<qint64> ini(n, 0), fin(n, 0);
    auto posicion = [](const QString& s, qint64& out) {
        const auto v = numeroRegional(s);
        if (!v)
            return false;
        if (*v > 32767 || *v < -32768)
            throw Error(err::Generic, QStringLiteral("Desbordamiento: la posición %1 es demasiado grande.").arg(s.trimmed()));
        out = qint64(*v);
        return true;
    };
    try {
        for (int i = 0; i < n; ++i) {
            const CeldaPosicion& f = filas[i];
            dato[i] = numeroRegional(f.largo).has_value();
            if (!dato[i]) {
                if (detalle::valor(f.desde) > 0 || detalle::valor(f.hasta) > 0)
                    return ErrorPosicion{QStringLiteral("[Error: 0] Este Concepto no es posición de datos: ") + f.concepto, i, kColDesde};
                continue;
            }
            if (!posicion(f.desde, ini[i]))
                return ErrorPosicion{QStringLiteral("[Error: 1] Debe Delimitar el campo del Concepto: ") + f.concepto, i, kColDesde};
            if (!posicion(f.hasta, fin[i]))
                return ErrorPosicion{QStringLiteral("[Error: 2] Debe Delimitar el campo del Concepto: ") + f.concepto, i, kColHasta};
        }
        for (int i = 0; i < n; ++i) {
            if (!dato[i])
                continue;
            if (ini[i] <= 0 || fin[i] < ini[i])
                return ErrorPosicion{QStringLiteral("[Error: 3] Debe Delimitar correctamente el campo del Concepto: ") + filas[i].concepto,
                                     i, kColDesde};
            if (double(fin[i] - ini[i] + 1) != detalle::valor(filas[i].largo))
                return ErrorPosicion{QStringLiteral("[Error: 4] No Coincide la Longitud del Concepto: ") + filas[i].concepto, i, kColHasta};
        }
        for (int i = 0; i + 1 < n; ++i) {
            if (!dato[i])
                continue;
            int j = i + 1;
            if (!dato[j])
                j = i + 2;
            if (j >= n)
                continue;
            if (ini[i] < ini[j] && fin[i] >= ini[j])
                return ErrorPosicion{QStringLiteral("[Error: 5] Los campos de los Conceptos '") + filas[i].concepto +
                                         QStringLiteral("' y '") + filas[j].concepto + QStringLiteral("' se Superponen."),
                                     j, kColDesde};
        }
        if (n == 0 || !dato[n - 1])
            throw Error(err::Generic, QStringLiteral("El último concepto no tiene posición de datos."));
    } catch (const Error& e) {
        return ErrorPosicion{e.message(), n > 0 ? n - 1 : 0, kColHasta, true};
    }
    if (largoRegistro)
        *largoRegistro = int(fin[n - 1]);
    return std::nullopt;
}

std::optional<QString> aceptoLinea(const QString& linea, TipoArchivo tipo, QChar delimitador, int largoRegistro, int filasDiseno)
{
    if (tipo == TipoArchivo::AnchoFijo) {
        if (linea.size() > largoRegistro)
            return QStringLiteral(
                "La Longitud de Registro de este Archivo No se Corresponde con la indicada,\nVerifique el archivo de entrada!");
        return std::nullopt;
    }
    if (linea.count(delimitador) != filasDiseno)
        return QStringLiteral("No se ha encontrado la cantidad necesaria de Delimitadores,\nVerifique el archivo de entrada!");
    return std::nullopt;
}

LectorLineas::LectorLineas(const Diseno& diseno, TipoArchivo tipo, QChar delimitador,
                           std::function<std::optional<bool>(qint64)> controlCUIT)
    : diseno_(diseno), tipo_(tipo), delim_(delimitador), controlCUIT_(std::move(controlCUIT))
{}

QString LectorLineas::tipoNoSoportado(const QString& formato)
{
    if (aviso)
        aviso(QStringLiteral("Se Debe Actualizar el Aplicativo para que Acepte ") + QStringLiteral("Tipo de Datos ") + formato.trimmed());
    return {};
}

LectorLineas::Resultado LectorLineas::leo(const QString& linea, qint64 nro)
{
    Resultado r;
    const int filas = int(diseno_.size());
    const int ultima = filas - 1;
    qsizetype inicio = 0;
    auto falla = [&](const FilaDiseno& f, const QString& texto) {
        r.errores += cabeza(nro, f.concepto) + texto;
        r.valido = false;
    };
    for (int p = 0; p < filas && p < kMaxCampos; ++p) {
        const FilaDiseno& f = diseno_[p];
        if (!f.tomaValor()) {
            r.valores << QString();
            continue;
        }
        QString v;
        const int largo = f.longitud.value_or(0);
        if (tipo_ == TipoArchivo::AnchoFijo) {
            if (f.desde >= 1 && largo > 0)
                v = linea.mid(f.desde - 1, largo);
        } else {
            const qsizetype fin = linea.indexOf(delim_, inicio);
            if (fin < 0) {
                v = linea.mid(inicio);
                inicio = linea.size();
            } else {
                v = linea.mid(inicio, fin - inicio);
                inicio = fin + 1;
            }
        }

        QString ley = f.leyTipo, formato = f.formato;
        if (f.campo.trimmed().toUpper() == u"CODDOC") {
            const auto n = numeroRegional(v);
            if (n && *n == std::floor(*n) && std::abs(*n) < 1e15) {
                if (const auto c = controlCUIT_(qint64(*n)))
                    flagCuit_ = *c;
            }
        }
        if (f.campo.trimmed().toUpper() == u"CUITAGPER") {
            ley = flagCuit_ ? QStringLiteral("CUIT") : QStringLiteral("Número");
            formato = flagCuit_ ? QStringLiteral("String") : QStringLiteral("Long");
        }

        const bool numerico = numeroRegional(v).has_value();
        if (detalle::valor(v) == 0 && !igual(f.formato, "String"))
            r.valores << QVariant(0);
        else if (numerico)
            r.valores << primerPunto(v);
        else
            r.valores << v;

        const QString leido = QStringLiteral("Valor leído = ") + v;
        if (f.requerido) {
            if (esBlanco(v))
                falla(f, QStringLiteral("no pueden faltar!") + kCrLf + leido + kCrLf);
            if (tipo_ == TipoArchivo::AnchoFijo && p != ultima && v.size() != largo)
                falla(f, QStringLiteral("deben tener una longitud de %1 caracteres.").arg(largo) + kCrLf + leido +
                             QStringLiteral("; Longitud leída = %1").arg(v.size()) + kCrLf);
            if (p != ultima && v.size() > largo)
                falla(f, QStringLiteral("deben tener como máximo una longitud de %1 caracteres.").arg(largo) + kCrLf + leido +
                             QStringLiteral("; Longitud leída = %1").arg(v.size()) + kCrLf);
        }
        if (esBlanco(v))
            continue;

        // Type of the value as read.
        std::optional<QString> motivo;
        auto entero = [&](double min, double max, const char* texto) {
            const QString c = primerPunto(v);
            // A text that is no number at all never passes for a whole number.
            if (c.contains(u'.') || !numeroRegional(c) || detalle::valor(v) < min || detalle::valor(v) > max)
                motivo = QString::fromUtf8(texto);
        };
        const QString t = formato.trimmed();
        if (igual(t, "Cuit")) {
            if (!cuitValido(v))
                motivo = QStringLiteral(" deben ser CUIT ('99-99999999-9')");
        } else if (igual(t, "Byte")) {
            entero(0, 255, " deben ser Enteros y estar comprendidos entre '0' y '255'");
        } else if (igual(t, "Integer")) {
            entero(-32768, 32767, " deben ser Enteros y estar comprendidos entre '-32.768' y '32.767'");
        } else if (igual(t, "Long")) {
            entero(-2147483648.0, 2147483647.0, " deben ser Enteros y estar comprendidos entre '-2.147.483.648' y '2.147.483.647'");
        } else if (igual(t, "Single") || igual(t, "Double") || igual(t, "Currency")) {
            const QString c = primerPunto(v);
            if (!numeroRegional(c)) {
                motivo = QStringLiteral(" deben ser Numéricos");
            } else {
                const qsizetype coma = c.indexOf(u',');
                QString dec = coma < 0 ? QString() : c.mid(coma + 1).trimmed();
                while (dec.endsWith(u'0'))
                    dec.chop(1);
                if (dec.size() > 2)
                    motivo = QStringLiteral(" debe tener dos decimales");
            }
        } else if (igual(t, "Date")) {
            if (!fechaTexto(v).isValid())
                motivo = QStringLiteral(" deben ser una Fecha Válida con Formatos 'dd/mm/aaaa' o 'dd-mm-aaaa'") + kCrLf;
        } else if (igual(t, "Boolean")) {
            if (v.size() != 1 || !QStringLiteral("01YyNnVvFfSs").contains(v[0]))
                motivo = QStringLiteral(" deben ser del Tipo 'S', 's', 'N', 'n', 'V', 'v', 'F', 'f', '0' o '1'") + kCrLf;
        } else if (!igual(t, "String")) {
            motivo = tipoNoSoportado(t);
        }
        if (motivo)
            falla(f, *motivo + kCrLf + leido + kCrLf);

        if (igual(ley, "CUIT")) {
            std::optional<QString> m;
            if (!cuitValido(v))
                m = QStringLiteral("deben ser de la forma ('99-99999999-9')");
            else if (cuits_.contains(v))
                m = QStringLiteral("ya fué informado anteriormente");
            else
                cuits_.insert(v);
            if (m)
                falla(f, *m + kCrLf + leido + kCrLf);
        } else if (igual(ley, "MAIL")) {
            if (!v.contains(u'@'))
                falla(f, QStringLiteral("no parecen ser válidos") + kCrLf + leido + kCrLf);
        }

        if (f.esRango) {
            const double x = detalle::valor(v);
            if (!f.valorMi.isEmpty() && detalle::valor(f.valorMi) > x)
                falla(f, QStringLiteral("son menores al mínimo!") + kCrLf + leido + kCrLf);
            if (!f.valorMa.isEmpty() && detalle::valor(f.valorMa) < x)
                falla(f, QStringLiteral("son mayores al máximo!") + kCrLf + leido + kCrLf);
        } else if (!f.valorMi.isEmpty()) {
            if (!(f.valorMi + f.valorMa).contains(v))
                falla(f, QStringLiteral("no corresponden a los esperados (") + f.valorMi + QStringLiteral(" o ") + f.valorMa +
                             QStringLiteral(").") + kCrLf + leido + kCrLf);
        }
    }
    return r;
}

} // namespace velda::importacion
