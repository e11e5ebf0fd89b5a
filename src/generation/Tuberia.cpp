/*
 * Copies the rows a cursor reads into batches of up to 512 rows and hands each full batch to a
 * BatchWorker, whose thread replays every row to the writer in order. agrego fills the current
 * batch, starting one when none is open and reusing a Lote the worker gives back when there is
 * one. entrego points each text value at its copied bytes and pushes the batch. termino pushes a
 * partial last batch and waits for the worker. All text and blob bytes of a batch share one
 * string, which may reallocate while it grows, so the views are only set once the batch is full.
 */
#include "Tuberia.h"

namespace velda {

namespace {
constexpr size_t kFilasPorLote = 512;
constexpr size_t kLotesEnCamino = 4; // bounds the memory: the reader waits beyond it
} // namespace

Tuberia::Tuberia(int columnas, Escritor escritor)
    : columnas_(size_t(columnas)), conFila_(false),
      escritura_(kLotesEnCamino, [this, escritor = std::move(escritor)](std::unique_ptr<Lote>& lote) {
          for (size_t f = 0; f < lote->filas; ++f)
              escritor(lote->valores.data() + f * columnas_);
      })
{}

Tuberia::Tuberia(int columnas, EscritorConFila escritor)
    : columnas_(size_t(columnas)), conFila_(true),
      escritura_(kLotesEnCamino, [this, escritor = std::move(escritor)](std::unique_ptr<Lote>& lote) {
          for (size_t f = 0; f < lote->filas; ++f)
              escritor(lote->valores.data() + f * columnas_, lote->conValores[f]);
      })
{}

Tuberia::~Tuberia() = default;

bool Tuberia::agrego(const Cursor& c)
{
    // clear empties a reused Lote but keeps its capacity, so a batch after the first rarely
    // allocates.
    if (!actual_) {
        // No new batch once the worker has failed: the false return lets the reader stop.
        if (escritura_.failed())
            return false;
        auto libre = escritura_.recycled();
        actual_ = libre ? std::move(*libre) : std::make_unique<Lote>();
        actual_->valores.clear();
        actual_->textos.clear();
        actual_->desde.clear();
        actual_->conValores.clear();
        actual_->filas = 0;
    }
    Lote& lote = *actual_;
    QVariantList fila;
    if (conFila_) {
        // The column set is taken once and shared by every Row of every batch.
        if (!columnasFila_)
            columnasFila_ = std::make_shared<const Columns>(c.columns());
        fila.reserve(qsizetype(columnas_));
    }
    for (size_t i = 0; i < columnas_; ++i) {
        ValorCrudo v = ValorCrudo::de(c, int(i));
        if (conFila_)
            fila << v.variante();
        if (v.tipo == Cursor::Kind::Text || v.tipo == Cursor::Kind::Blob) {
            // Pointed at once the lote is full: its bytes may still move until then.
            lote.desde.push_back({lote.textos.size(), v.texto.size()});
            lote.textos.append(v.texto.data(), size_t(v.texto.size()));
            // The value keeps no view of the cursor's bytes; entrego sets it again into
            // lote.textos.
            v.texto = {};
        }
        lote.valores.push_back(v);
    }
    if (conFila_)
        lote.conValores.emplace_back(columnasFila_, std::move(fila));
    // After the push actual_ is null, so the next agrego starts a new batch.
    if (++lote.filas >= kFilasPorLote)
        entrego();
    return true;
}

void Tuberia::entrego()
{
    Lote& lote = *actual_;
    size_t k = 0;
    // k walks desde in the order agrego appended it, one entry per text or blob value.
    for (ValorCrudo& v : lote.valores)
        if (v.tipo == Cursor::Kind::Text || v.tipo == Cursor::Kind::Blob) {
            const auto [desde, largo] = lote.desde[k++];
            v.texto = QByteArrayView(lote.textos.data() + desde, largo);
        }
    escritura_.push(std::move(actual_)); // dropped when the writer has failed: termino says why
    actual_.reset();
}

void Tuberia::termino()
{
    // An empty batch is not pushed.
    if (actual_ && actual_->filas > 0)
        entrego();
    actual_.reset();
    escritura_.finish();
}

} // namespace velda
