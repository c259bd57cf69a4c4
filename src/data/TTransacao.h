#pragma once

class T_DmModeloConexao;

/// A unit of work opened outside the nesting rule: begins a transaction when none is
/// open, commits it on Confirmar, rolls it back if the scope ends without that (an error).
/// When an outer transaction was already open it does nothing: the outer owner decides.
class TTransacao
{
public:
    explicit TTransacao(T_DmModeloConexao& conexao);
    ~TTransacao();
    TTransacao(const TTransacao&) = delete;
    TTransacao& operator=(const TTransacao&) = delete;

    void Confirmar();
    bool Iniciou() const { return m_iniciou; }

private:
    T_DmModeloConexao& m_conexao;
    bool m_iniciou = false;
    bool m_confirmada = false;
};
