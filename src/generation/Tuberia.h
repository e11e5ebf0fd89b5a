#pragma once

#include "Registros.h"

#include "store/BatchWorker.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velda {

// Hands the rows a cursor reads on this thread to another thread that builds
// and writes their records, so that the engine's reading and the records'
// writing each take a core. Rows reach the writer in order, their texts copied.
// The writer must not touch anything the reading thread uses meanwhile.
class Tuberia {
public:
    using Escritor = std::function<void(const ValorCrudo* fila)>;
    Tuberia(int columnas, Escritor escritor);
    // A writer that also takes each row as Cursor::value gives its values, made on the reading
    // thread: the engine's reading leaves that thread time to spare while the writer's
    // work sets the pace.
    using EscritorConFila = std::function<void(const ValorCrudo* fila, const Row& valores)>;
    Tuberia(int columnas, EscritorConFila escritor);
    ~Tuberia(); // stops the writer, whatever it was doing
    Tuberia(const Tuberia&) = delete;
    Tuberia& operator=(const Tuberia&) = delete;

    // Copies the cursor's current row; false once the writer has failed, so the
    // reading can stop early (termino then says why).
    bool agrego(const Cursor& c);
    // Waits until every row is written; rethrows what the writer threw.
    void termino();

private:
    struct Lote {
        std::vector<ValorCrudo> valores;                 // filas * columnas
        std::string textos;                              // the bytes the text values point into
        std::vector<std::pair<size_t, qsizetype>> desde; // per text value, in order: where its bytes start, how many
        std::vector<Row> conValores;                     // per row, for an EscritorConFila
        size_t filas = 0;
    };
    void entrego();

    const size_t columnas_;
    const bool conFila_;
    std::shared_ptr<const Columns> columnasFila_; // the cursor's, taken at its first row
    std::unique_ptr<Lote> actual_;
    BatchWorker<std::unique_ptr<Lote>> escritura_; // last: its thread may start at once
};

} // namespace velda
