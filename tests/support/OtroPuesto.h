#pragma once
// Another workstation writing in the same data folder: a connection that
// holds the write lock with what it wrote, then commits from a thread of its
// own after a while, as the code under test waits for that lock.
#include "platform/db/Database.h"

#include <chrono>
#include <thread>

class OtroPuesto {
public:
    explicit OtroPuesto(const QString& ruta) : base_(db::Database::Open(ruta)) {}
    ~OtroPuesto() {
        Espera();
        if (base_.InTransaction()) base_.Rollback();
        base_.Close();
    }
    OtroPuesto(const OtroPuesto&) = delete;
    OtroPuesto& operator=(const OtroPuesto&) = delete;

    // `sql` written under the write lock, not committed.
    bool Escribe(const QString& sql, const QVariantList& params = {}) {
        return (base_.InTransaction() || base_.BeginTrans()) && base_.Execute(sql, params);
    }
    // Commits in `ms` milliseconds, on a thread of its own.
    void ConfirmaEn(int ms) {
        hilo_ = std::thread([this, ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            confirmado_ = base_.CommitTrans();
        });
    }
    // Waits for that commit: whether it went through.
    bool Confirmado() {
        Espera();
        return confirmado_;
    }

private:
    void Espera() {
        if (hilo_.joinable()) hilo_.join();
    }
    db::Database base_;
    std::thread hilo_;
    bool confirmado_ = false;
};
