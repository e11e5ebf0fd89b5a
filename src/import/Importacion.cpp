#include "Importacion.h"

#include "details/Columnas.h"
#include "details/Detalle.h"
#include "details/Domicilios.h"
#include "forms/Formats.h"
#include "forms/General.h"
#include "forms/Validacion.h"
#include "store/BatchWorker.h"
#include "store/FormaAlmacenada.h"
#include "store/OrdenAlfabetico.h"
#include "store/OutputFile.h"
#include "store/Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <exception>
#include <iterator>
#include <string>
#include <unordered_set>

namespace velda::importacion {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kFin = QStringLiteral("- - - - - - - - - - - - - - - - - - - - - - - - - ") +
                     QStringLiteral("- - - - - - - - - - - -   FIN   - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -");
const QString kSangria = QStringLiteral(" -                      ");

// A fault of the file itself (missing, unreadable, changed while read), told as
// such and not as a fault of its records.
class FallaArchivo : public Error {
public:
    explicit FallaArchivo(QString mensaje) : Error(err::Io, std::move(mensaje)) {}
};

// Lines of a file ended by CR LF, CR or LF; a last line without a break is a line
// too, and a ^Z as the file's last byte is the old end-of-file mark, not text. A
// line longer than kLineaMaxima is given cut there, with larga() set. A reading
// that ends short of the size the file had at opening fails: the file shrank.
class LectorArchivo {
public:
    LectorArchivo(QFile& f, qint64 tamano) : f_(f), tamano_(tamano) {}
    // The next line, valid until the next call, and the bytes it took with its
    // break; false at the end of the file.
    bool siguiente(QByteArrayView& linea, qint64& bytes)
    {
        for (;;) {
            const char* b = buf_.constData();
            const qsizetype n = buf_.size();
            qsizetype fin = busco_;
            while (fin < n && b[fin] != '\r' && b[fin] != '\n')
                ++fin;
            // A CR at the end of what is read may still be followed by its LF.
            if (fin < n && !(b[fin] == '\r' && fin + 1 == n && !eof_)) {
                qsizetype sig = fin + 1;
                if (b[fin] == '\r' && sig < n && b[sig] == '\n')
                    ++sig;
                return da(linea, bytes, fin - pos_, sig);
            }
            busco_ = fin;
            if (fin - pos_ > kLineaMaxima) {
                larga_ = true;
                return da(linea, bytes, kLineaMaxima + 1, pos_ + kLineaMaxima + 1);
            }
            if (eof_)
                return pos_ < n && da(linea, bytes, n - pos_, n);
            leoBloque();
        }
    }
    bool larga() const { return larga_; }

private:
    bool da(QByteArrayView& linea, qint64& bytes, qsizetype largo, qsizetype sig)
    {
        linea = QByteArrayView(buf_.constData() + pos_, largo);
        bytes = sig - pos_;
        pos_ = busco_ = sig;
        return true;
    }
    void leoBloque()
    {
        constexpr qsizetype kBloque = 1 << 18;
        buf_.remove(0, pos_);
        busco_ -= pos_;
        pos_ = 0;
        const qsizetype antes = buf_.size();
        buf_.resize(antes + kBloque);
        const qint64 r = f_.read(buf_.data() + antes, kBloque);
        if (r < 0)
            throw FallaArchivo(QStringLiteral("No se pudo leer el archivo %1.").arg(f_.fileName()));
        buf_.resize(antes + qsizetype(r));
        leidos_ += r;
        if (r > 0)
            return;
        eof_ = true;
        if (leidos_ < tamano_)
            throw FallaArchivo(QStringLiteral("El archivo %1 se achicó mientras se leía: tenía %2 bytes al abrirlo y se leyeron %3.")
                                   .arg(f_.fileName(), formatNumero(double(tamano_), 0), formatNumero(double(leidos_), 0)));
        if (buf_.endsWith('\x1a'))
            buf_.chop(1);
    }

    QFile& f_;
    qint64 tamano_;
    qint64 leidos_ = 0;
    QByteArray buf_;
    qsizetype pos_ = 0;   // where the next line starts
    qsizetype busco_ = 0; // where the search for its break goes on
    bool eof_ = false;
    bool larga_ = false;
};

// Blanks only, or nothing: the end of the file when no record follows.
bool enBlanco(QByteArrayView linea)
{
    return std::all_of(linea.begin(), linea.end(), [](char c) { return c == ' ' || c == '\t'; });
}

bool contieneCuit(const char* columna)
{
    return QString::fromLatin1(columna).contains(QStringLiteral("CUIT"), Qt::CaseInsensitive);
}

// Columns compared to find a line repeated within the file.
QSet<QString> columnasDuplicado(int tipoReg)
{
    QStringList l = {QStringLiteral("Com_ApellidoNombre"), QStringLiteral("Com_TipoDocume"), QStringLiteral("Com_CUIT")};
    if (tipoReg == 1)
        l << QStringLiteral("Com_FechaEmision") << QStringLiteral("Com_NroSucursal") << QStringLiteral("Com_NroEmision");
    else
        l << QStringLiteral("Com_FechaInicio") << QStringLiteral("Com_FechaFin") << QStringLiteral("Com_PorcEjecucion")
          << QStringLiteral("Com_SupCub") << QStringLiteral("Com_SupSemiCub") << QStringLiteral("Com_RegimenPH")
          << QStringLiteral("Com_ExpedienteMun");
    l << QStringLiteral("t_Calle") << QStringLiteral("n_Numero") << QStringLiteral("b_Sin_Numero") << QStringLiteral("n_Ruta")
      << QStringLiteral("t_Km") << QStringLiteral("t_Torre") << QStringLiteral("t_Piso") << QStringLiteral("t_Depto")
      << QStringLiteral("n_Localidad") << QStringLiteral("n_Provincia") << QStringLiteral("n_NroPdo_NroPda") << QStringLiteral("n_CPostal");
    QSet<QString> s;
    for (const QString& c : l)
        s.insert(c.toLower());
    return s;
}

// A slot in the form of its staging column: numbers as numbers and dates as
// dates where they read so, anything else as read (the line is staged whatever it holds).
QVariant enColumna(const ColumnDef& c, bool esCuit, const QVariant& slot)
{
    if (slot.typeId() != QMetaType::QString) {
        if (c.type == ColumnType::Text)
            return QString::number(slot.toLongLong());
        if (c.type == ColumnType::DateTime)
            return QVariant();
        return slot;
    }
    const QString& s = *static_cast<const QString*>(slot.constData());
    switch (c.type) {
    case ColumnType::Text: {
        const QString t = esCuit ? soloDigitos(s) : s;
        // A longer value has been refused with a field line; staged it only has to fit.
        return t.size() <= c.size ? t : sinBlancosAlFinal(t).left(c.size);
    }
    case ColumnType::DateTime: {
        const QDate d = parseFecha(s, FormaFecha::Importacion);
        return d.isValid() ? QVariant(dbDate(d)) : (s.isEmpty() ? QVariant() : QVariant(s));
    }
    default: {
        if (QStringView(s).trimmed().isEmpty())
            return 0;
        const auto n = numeroRegional(s);
        if (!n)
            return s;
        if (c.type != ColumnType::Double && *n == std::floor(*n) && std::abs(*n) < 9e15)
            return qint64(*n);
        return *n;
    }
    }
}

// Appends a value to a line's duplicate key, as bytes: numbers by their exact
// bits, text without regard to case (as the staging columns compare it).
void claveDuplicado(std::string& clave, const QVariant& v, bool porValor)
{
    auto numero = [&](double d) {
        clave += 'n';
        clave.append(reinterpret_cast<const char*>(&d), sizeof d);
    };
    auto texto = [&](QStringView t) {
        // Its length first, so that no text can pass for the next value.
        const qint64 largo = t.size();
        clave += 't';
        clave.append(reinterpret_cast<const char*>(&largo), sizeof largo);
        clave.append(reinterpret_cast<const char*>(t.utf16()), size_t(t.size()) * sizeof(char16_t));
    };
    if (v.isNull())
        clave += 'z';
    else if (v.typeId() == QMetaType::LongLong)
        numero(double(*static_cast<const qlonglong*>(v.constData())));
    else if (v.typeId() != QMetaType::QString)
        numero(v.toDouble());
    else if (porValor)
        numero(numeroInicial(*static_cast<const QString*>(v.constData())));
    else {
        const QString& t = *static_cast<const QString*>(v.constData());
        if (std::any_of(t.cbegin(), t.cend(), [](QChar ch) { return ch.isLower(); }))
            texto(t.toUpper());
        else
            texto(t);
    }
}

// Stages the lines read on a thread of its own, so that the engine's writing and
// the reading of the next lines each take a core: it puts each line's values in
// the form of their columns, finds the lines repeated within the file and inserts
// the rows, in the order given. The connection is the writer's alone until
// termino() returns.
class EscrituraStaging {
public:
    struct Linea {
        qint64 numero = 0;
        LectorLineas::Resultado leida; // its values as the reading gives them, one per layout row
    };

    EscrituraStaging(Statement& inserto, const TableDef& staging, int tipoReg)
        : hilo_(kLotesEnEspera, [this, &inserto, &staging](std::vector<Linea>& lote) {
              for (const Linea& l : lote)
                  inserto.run(fila(staging, l));
              fila_.clear(); // it refers to the lines, which go back to the reading
          })
    {
        const QSet<QString> dupCols = columnasDuplicado(tipoReg);
        for (const ColumnDef& c : staging.columns) {
            const QString nombre = QString::fromLatin1(c.name).toLower();
            esDup_.push_back(dupCols.contains(nombre));
            esCuit_.push_back(contieneCuit(c.name));
            esEmision_.push_back(nombre == u"com_nroemision");
        }
    }

    // False once the writer has failed: the reading stops and termino() says why.
    bool agrego(qint64 numero, LectorLineas::Resultado&& leida)
    {
        actual_.push_back({numero, std::move(leida)});
        if (actual_.size() >= kFilasPorLote)
            return entrego();
        return !hilo_.failed();
    }
    // Waits until every row is written; rethrows what the writer threw.
    void termino()
    {
        entrego();
        hilo_.finish();
    }
    // The numbers of the lines that repeat an earlier one, ascending; read after termino().
    const std::vector<qint64>& duplicados() const { return duplicados_; }

private:
    static constexpr size_t kFilasPorLote = 256;
    static constexpr size_t kLotesEnEspera = 8; // bounds what a slow disk makes the reading hold

    const QVariantList& fila(const TableDef& staging, const Linea& l)
    {
        static const QVariant sinValor{QString()};
        fila_.clear();
        clave_.clear();
        const QVariantList& valores = l.leida.valores;
        for (size_t k = 0; k < staging.columns.size(); ++k) {
            const qsizetype i = qsizetype(k);
            fila_ << enColumna(staging.columns[k], esCuit_[k], i < valores.size() ? valores.at(i) : sinValor);
            if (esDup_[k])
                claveDuplicado(clave_, fila_.back(), esEmision_[k]);
        }
        if (!vistos_.insert(clave_).second)
            duplicados_.push_back(l.numero);
        return fila_;
    }

    bool entrego()
    {
        if (actual_.empty())
            return !hilo_.failed();
        const bool ok = hilo_.push(std::move(actual_));
        actual_ = hilo_.recycled().value_or(std::vector<Linea>{});
        // Freed on the thread that made them: a free from another thread contends
        // for the maker's heap and defeats its per-thread cache.
        actual_.clear();
        actual_.reserve(kFilasPorLote);
        return ok;
    }

    std::vector<char> esDup_, esCuit_, esEmision_;
    // The writer's own.
    QVariantList fila_;
    std::string clave_;
    std::unordered_set<std::string> vistos_;
    std::vector<qint64> duplicados_;

    std::vector<Linea> actual_;
    BatchWorker<std::vector<Linea>> hilo_; // last: its thread may start at once
};

// How a log line about a whole record begins.
QString prefijoRegistro(qint64 n)
{
    return QStringLiteral("Error en Registro ") + QString::number(n) + QStringLiteral(": ");
}

// The log with "Registro duplicado." for each of duplicados, where the messages of
// its line end (finDeLinea, by line number from 1).
void anotoDuplicados(QString& log, const std::vector<qint64>& duplicados, const std::vector<qsizetype>& finDeLinea)
{
    if (duplicados.empty())
        return;
    QString r;
    qsizetype desde = 0;
    for (const qint64 n : duplicados) {
        const qsizetype fin = finDeLinea[size_t(n - 1)];
        r += QStringView(log).mid(desde, fin - desde);
        r += prefijoRegistro(n) + QStringLiteral("Registro duplicado.") + kCrLf;
        desde = fin;
    }
    r += QStringView(log).mid(desde);
    log = std::move(r);
}

} // namespace

std::optional<QString> problemaArchivo(const QString& ruta)
{
    const QFileInfo i(ruta);
    if (!i.exists())
        return QStringLiteral("No se pudo localizar el archivo especificado.");
    if (i.isDir())
        return QStringLiteral("%1 es una carpeta, no un archivo.").arg(ruta);
    if (!i.isFile())
        return QStringLiteral("%1 no es un archivo de texto.").arg(ruta);
    if (!i.isReadable())
        return QStringLiteral("No tiene permiso para leer el archivo %1.").arg(ruta);
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("No se pudo abrir el archivo %1.").arg(ruta);
    return std::nullopt;
}

QString tablaStaging(int tipoReg)
{
    return tipoReg == 1 ? QStringLiteral("Tmp_DatosCorralones") : QStringLiteral("Tmp_DatosEmpConstructoras");
}

QString tablaDestino(int tipoReg)
{
    return tipoReg == 1 ? QStringLiteral("DatosCorralones") : QStringLiteral("DatosEmpConstructoras");
}

Importador::Importador(Database& app, Database& sistema, const DeclarationKey& key, int tipoReg)
    : app_(app), sistema_(sistema), key_(key), tipoReg_(tipoReg)
{
    exijoDeclaracionConDetalle(key);
    reinicio();
}

void Importador::reinicio()
{
    diseno_ = cargoDiseno(sistema_, tipoReg_);
    log_.clear();
    pendiente_ = false;
    importado_ = false;
}

int Importador::largoRegistro() const
{
    return largo_.value_or(largoDeDiseno(diseno_));
}

const std::optional<DocumentType>& Importador::tipoDocumento(qint64 tipo)
{
    auto it = tipos_.find(tipo);
    if (it == tipos_.end())
        it = tipos_.emplace(tipo, loadDocumentType(sistema_, TablaDocumentos::Registros, tipo)).first;
    return it->second;
}

FinLectura Importador::leo(const QString& ruta, TipoArchivo tipo, QChar delimitador, Progreso* progreso)
{
    Progreso nada;
    Progreso& p = progreso ? *progreso : nada;
    pendiente_ = false;
    archivo_ = ruta;
    tipos_.clear();
    diseno_ = cargoDiseno(sistema_, tipoReg_);
    if (diseno_.empty()) {
        log_ += QStringLiteral("Error: No hay Registros Cargados en el diseño del Archivo de Entrada.") + kCrLf;
        return FinLectura::SinDiseno;
    }
    if (tipo == TipoArchivo::AnchoFijo && !largo_)
        largo_ = largoDeDiseno(diseno_);

    FinLectura fin = FinLectura::Fallido;
    bool valido = true;
    qint64 n = 0;
    try {
        if (const auto m = problemaArchivo(ruta))
            throw FallaArchivo(*m);
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            throw FallaArchivo(problemaArchivo(ruta).value_or(QStringLiteral("No se pudo abrir el archivo %1.").arg(ruta)));
        const qint64 total = f.size();
        p.avance(0, total);
        p.estado(QStringLiteral("Leyendo Registros ..."));

        const QString staging = tablaStaging(tipoReg_);
        const TableDef* def = findTable(staging);
        if (!def)
            throw Error(err::Generic, QStringLiteral("Falta la tabla ") + staging);

        Contexto ctx;
        ctx.sistema = &sistema_;
        ctx.key = key_;
        ctx.ref = Referencias(sistema_);
        ctx.tipoDocumento = [this](qint64 t) { return tipoDocumento(t); };
        if (tipoReg_ == 1)
            ctx.ventas = detalle::VentasDeclaradas(app_, key_);
        else
            ctx.expedientes = detalle::ExpedientesDeclarados(app_, key_);

        LectorLineas lector(diseno_, tipo, delimitador, [this](qint64 t) {
            const auto& d = tipoDocumento(t);
            return d ? std::optional<bool>(d->controlCUIT) : std::nullopt;
        });
        lector.aviso = [&p](const QString& m) { p.aviso(m); };
        for (const ColumnDef& c : def->columns)
            lector.largosColumna.push_back(c.type == ColumnType::Text ? c.size : 0);

        // Staging rows are scratch: one transaction only spares the disk a sync per line.
        Transaction tx(app_);
        app_.execute(QStringLiteral("DELETE FROM ") + staging);
        QStringList nombres, marcas;
        for (const ColumnDef& c : def->columns) {
            nombres << QString::fromLatin1(c.name);
            marcas << QStringLiteral("?");
        }
        Statement inserto =
            app_.statement(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(staging, nombres.join(u','), marcas.join(u',')));
        EscrituraStaging escritura(inserto, *def, tipoReg_);
        std::vector<qsizetype> finDeLinea; // where the messages of line n end in the log, at n - 1

        LectorArchivo archivo(f, total);
        QByteArrayView bytes;
        qint64 largoLinea = 0, hecho = 0;
        qint64 blancas = 0; // blank lines that are the end of the file unless a record follows
        bool cancelado = false, abortado = false;
        while (archivo.siguiente(bytes, largoLinea)) {
            hecho += largoLinea;
            if (enBlanco(bytes)) {
                ++blancas;
                continue;
            }
            for (; blancas > 0; --blancas) {
                ++n;
                log_ += prefijoRegistro(n) + QStringLiteral("la línea está en blanco.") + kCrLf;
                finDeLinea.push_back(log_.size()); // a blank line has its number too
                valido = false;
            }
            const QString linea = deCp1252(bytes);
            if (const auto aborto = aceptoLinea(linea, tipo, delimitador, largoRegistro(), int(diseno_.size()), n + 1, !archivo.larga())) {
                p.aviso(*aborto);
                log_ += QString(*aborto).replace(u'\n', kCrLf) + kCrLf;
                valido = false;
                abortado = true;
                break;
            }
            ++n;
            // The record number is told every hundred lines: the text of every line
            // would cost more than the eye reads (the bar and cancel stay per line).
            const bool cuento = n == 1 || n % 100 == 0;
            if (cuento)
                p.estado(kLeyendoRegistro + QString::number(n));
            p.avance(hecho, total);
            if (p.cancelar()) {
                cancelado = true;
                --n;
                break;
            }
            if (cuento)
                p.estado(QStringLiteral("Verificando formato..."));
            auto leida = lector.leo(linea, n);
            log_ += leida.errores;
            valido = valido && leida.valido;

            const auto chequeo =
                tipoReg_ == 1 ? datosCorralonCorrectos(ctx, leida.valores) : datosEmpConstructorasCorrectos(ctx, leida.valores);
            if (!chequeo) {
                // The field lines said why, unless the line passed them: then say it here, never let it through.
                if (leida.valido)
                    log_ += prefijoRegistro(n) +
                            QStringLiteral("No se pudo verificar el registro: hay valores que no corresponden a su tipo.") + kCrLf;
                valido = false;
            } else if (!chequeo->mensaje.isEmpty()) {
                // Named as the field lines name theirs, so the user knows which of the fields to mend.
                const int campo = chequeo->campo;
                log_ += (campo >= 0 && campo < int(diseno_.size()) ? cabezaError(n, diseno_[size_t(campo)].concepto) : prefijoRegistro(n)) +
                        chequeo->mensaje + kCrLf;
                valido = false;
            }

            finDeLinea.push_back(log_.size());
            if (!escritura.agrego(n, std::move(leida)))
                break;
        }
        try {
            escritura.termino();
        } catch (...) {
            anotoDuplicados(log_, escritura.duplicados(), finDeLinea); // of the lines written before the fault
            throw;
        }
        anotoDuplicados(log_, escritura.duplicados(), finDeLinea);
        valido = valido && escritura.duplicados().empty();
        tx.commit();
        if (!cancelado && !abortado && n == 0) {
            const QString m = QStringLiteral("El archivo no contiene registros.");
            p.aviso(m);
            log_ += QStringLiteral("Error: ") + m + kCrLf;
            valido = false;
        }
        if (!cancelado) {
            // Refused here, before anything reaches the declaration, rather than at the commit or the generation.
            if (const auto f = detalle::chequeoLugar(app_, key_, detalle::Tipo(tipoReg_), n)) {
                log_ += QStringLiteral("Error: El archivo tiene %1 registro(s). ").arg(formatNumero(double(n), 0)) + f->mensaje + kCrLf;
                valido = false;
            }
        }
        if (cancelado) {
            fin = FinLectura::Cancelado;
        } else if (valido) {
            fin = FinLectura::Verificado;
            p.avance(total, total);
            p.estado(QStringLiteral("Lectura Completa ..."));
        }
        leidos_ = n;
    } catch (const FallaArchivo& e) {
        log_ += QStringLiteral("Error: ") + e.message() + kCrLf;
        p.error(e.message());
        leidos_ = n;
        fin = FinLectura::ErrorArchivo;
    } catch (const std::exception& e) {
        const QString texto = dynamic_cast<const Error*>(&e) ? static_cast<const Error&>(e).message() : QString::fromUtf8(e.what());
        log_ += QStringLiteral("Error interno en funcion ImportarF: ") + texto + kCrLf;
        p.error(texto);
        leidos_ = n;
        fin = FinLectura::Fallido;
    }
    cierroLectura(fin);
    return fin;
}

void Importador::cierroLectura(FinLectura fin)
{
    if (!importado_) {
        const QDateTime ahora = reloj();
        log_ = QStringLiteral("- Día: ") + ahora.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - - - - - - - - Hora:") +
               ahora.toString(QStringLiteral("HH:mm")) + kCrLf + kCrLf + log_ + kCrLf;
    }
    switch (fin) {
    case FinLectura::Verificado:
        pendiente_ = true;
        log_ += QStringLiteral(" - RESULTADO: La Verificación del archivo ") + archivo_ + QStringLiteral(" ha sido exitosa.") + kCrLf +
                kSangria + QStringLiteral("Se Importarán ") + QString::number(leidos_) + QStringLiteral(" registro(s).") + kCrLf + kCrLf;
        break;
    case FinLectura::Cancelado:
        log_ += QStringLiteral(" - RESULTADO: La Importación del Archivo ") + archivo_ +
                QStringLiteral(" ha sido cancelada por el usuario.") + kCrLf + kCrLf;
        break;
    default:
        log_ += QStringLiteral(" - RESULTADO: La Verificación del archivo\n") + archivo_ +
                QStringLiteral("\n ha fracasado, ningún Registro se Importará.") + kCrLf;
        break;
    }
    log_ += kFin;
}

void Importador::confirmo(Progreso* progreso)
{
    Progreso nada;
    Progreso& p = progreso ? *progreso : nada;
    if (!pendiente_)
        throw Error(err::Rule, QStringLiteral("No hay un archivo verificado para importar."));
    pendiente_ = false;
    try {
        copioAlDestino(p);
    } catch (const Error& e) {
        // The log the user keeps says it too, not only the message box or the error stream.
        log_ += kCrLf + QStringLiteral(" - RESULTADO: La Importación del archivo ") + archivo_ + QStringLiteral(" ha fracasado.") + kCrLf +
                kSangria + e.message() + kCrLf + kSangria + QStringLiteral("Ningún registro se importó.") + kCrLf + kCrLf + kFin;
        throw;
    }
}

namespace {

// Stored column and the expression of its value over the staging row.
using Mapeo = std::vector<std::pair<QString, QString>>;

} // namespace

void Importador::copioAlDestino(Progreso& p)
{
    const QString staging = tablaStaging(tipoReg_);
    const QString destino = tablaDestino(tipoReg_);

    Transaction tx(app_);
    const qint64 total = app_.scalar(QStringLiteral("SELECT Count(*) FROM ") + staging).toLongLong();
    if (const auto f = detalle::chequeoLugar(app_, key_, detalle::Tipo(tipoReg_), total))
        throw Error::rule(f->mensaje);
    p.avance(0, total);
    p.estado(QStringLiteral("Importando Registros a las Bases ..."));
    detalle::registroFuncionesSql(app_.handle());

    const Condition c = detalle::condicionDetalle(key_);
    const QVariant max = app_.scalar(QStringLiteral("SELECT Max(Com_Codigo) FROM %1 WHERE %2").arg(destino, c.sql), c.params);
    // Com_Codigo numbered on in order of name, once for the record and its address: each
    // insert then walks the staged rows in that order, and sorts nothing.
    // An empty table numbers its rows from 1 in the order they come.
    app_.execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS velda_orden (orden INTEGER PRIMARY KEY, fila INTEGER NOT NULL)"));
    app_.execute(QStringLiteral("DELETE FROM temp.velda_orden"));
    app_.execute(QStringLiteral("INSERT INTO temp.velda_orden (fila) SELECT rowid FROM %1 ORDER BY %2, rowid")
                     .arg(staging, orden::enOrden(QStringLiteral("Com_ApellidoNombre"))));
    const QString clave = QStringLiteral("Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, Com_Codigo");
    const QString valoresClave = QStringLiteral("?,?,?,?,?,?,?, ? + velda_orden.orden");
    const QVariantList claveFija{key_.cuit, key_.actividad, key_.tipo,    std::max(0, key_.rectif),
                                 0,         key_.anio,      key_.periodo, max.isNull() ? 0 : max.toLongLong()};

    // The document types whose number is stored as a CUIT.
    QVariantList tiposCuit;
    QStringList marcas;
    Cursor tipos = app_.cursor(QStringLiteral("SELECT DISTINCT Com_TipoDocume FROM ") + staging);
    while (tipos.next()) {
        const QVariant t = tipos.value(0);
        if (const auto& d = tipoDocumento(t.toLongLong()); d && d->controlCUIT) {
            tiposCuit << t;
            marcas << QStringLiteral("?");
        }
    }
    const Mapeo registro = detalle::valoresImportados(detalle::columnasRegistro(detalle::Tipo(tipoReg_)), marcas.join(u','));
    Mapeo domicilio = detalle::valoresImportados(detalle::columnasDomicilio());
    domicilio.push_back({QStringLiteral("Djd_TipoDomicilio"), QString::number(tipoReg_)});
    domicilio.push_back({QStringLiteral("Djd_FechaImportacion"), QStringLiteral("?")});

    auto inserto = [&](const QString& tabla, const Mapeo& m, const QVariantList& params) {
        QStringList columnas, valores;
        for (const auto& [columna, valor] : m) {
            columnas << columna;
            valores << valor;
        }
        app_.execute(QStringLiteral("INSERT INTO %1 (%2, %3) SELECT %4, %5 FROM temp.velda_orden CROSS JOIN %6 "
                                    "ON %6.rowid = velda_orden.fila ORDER BY velda_orden.orden")
                         .arg(tabla, clave, columnas.join(u','), valoresClave, valores.join(u','), staging),
                     params);
    };
    inserto(destino, registro, claveFija + tiposCuit);
    p.avance(total / 2, total);
    inserto(QStringLiteral("Domicilio"), domicilio, claveFija + QVariantList{dbDate(reloj().date())});
    app_.execute(QStringLiteral("DROP TABLE temp.velda_orden")); // nothing held after the commit
    detalle::marcoCambio(app_, key_);
    tx.commit();
    p.avance(total, total);
    importado_ = true;
    p.estado(QStringLiteral("Importación de Datos Finalizada"));
    // The commit's block below the verification's "FIN" line.
    log_ += kCrLf + QStringLiteral(" - RESULTADO: La Importación del archivo ") + archivo_ + QStringLiteral(" ha sido exitosa.") + kCrLf +
            kSangria + QStringLiteral("Se Importaron ") + QString::number(leidos_) + QStringLiteral(" registro(s).") + kCrLf + kCrLf + kFin;
}

qint64 Importador::registrosStaging() const
{
    return app_.scalar(QStringLiteral("SELECT Count(*) FROM ") + tablaStaging(tipoReg_)).toLongLong();
}

QVariantList Importador::registroStaging(qint64 posicion) const
{
    const Rows r = app_.query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid LIMIT 1 OFFSET ?").arg(tablaStaging(tipoReg_)), {posicion});
    return r.empty() ? QVariantList() : r.front().values();
}

QStringList Importador::columnasStaging() const
{
    QStringList l;
    if (const TableDef* t = findTable(tablaStaging(tipoReg_)))
        for (const ColumnDef& c : t->columns)
            l << QString::fromLatin1(c.name);
    return l;
}

namespace {
// The printable characters code page 1252 puts where Latin-1 has control codes.
const char16_t kAlto[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                            0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
} // namespace

QString deCp1252(QByteArrayView b)
{
    // Latin-1 but for 0x80 to 0x9F, which most lines never hold: widened at once, those
    // mended after, from the first eight bytes that hold a byte so high.
    QString s = QString::fromLatin1(b);
    qsizetype i = 0;
    for (quint64 w; i + 8 <= b.size(); i += 8) {
        std::memcpy(&w, b.data() + i, sizeof w);
        if (w & 0x8080808080808080ULL)
            break;
    }
    QChar* d = s.data();
    for (; i < s.size(); ++i)
        if (d[i].unicode() >= 0x80 && d[i].unicode() < 0xA0)
            d[i] = QChar(kAlto[d[i].unicode() - 0x80]);
    return s;
}

QByteArray aCp1252(const QString& s)
{
    QByteArray out;
    out.reserve(s.size());
    for (QChar ch : s) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += char(u);
            continue;
        }
        char c = '?';
        for (int i = 0; i < 32; ++i)
            if (kAlto[i] == u && u > 0xFF)
                c = char(0x80 + i);
        out += c;
    }
    return out;
}

void guardoLog(const QString& ruta, const QString& texto)
{
    writeOutputFile(ruta, aCp1252(texto));
}

} // namespace velda::importacion
