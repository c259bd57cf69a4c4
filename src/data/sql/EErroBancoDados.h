#pragma once

#include "util/Excecoes.h"

/// A failure reported by the database. The message is the server text the rest of the
/// client recognises (the classic server's wording, e.g. "The DELETE statement conflicted
/// with the REFERENCE constraint \"FK_TbConta_TbCliente\"..." or "General network error.");
/// the engine's own message is kept as the detail.
class EErroBancoDados : public EKelvora
{
public:
    EErroBancoDados(QString mensagem, QString detalhe, bool conexaoPerdida = false)
        : EKelvora(std::move(mensagem)), m_detalhe(std::move(detalhe)), m_conexaoPerdida(conexaoPerdida)
    {
    }
    const QString& Detalhe() const { return m_detalhe; }
    bool ConexaoPerdida() const { return m_conexaoPerdida; }

private:
    QString m_detalhe;
    bool m_conexaoPerdida;
};
