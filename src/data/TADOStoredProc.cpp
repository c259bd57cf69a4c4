/*
 * Runs a stored procedure by finding its registered C++ implementation and calling it with a
 * TContextoProcedimento over this component's parameters. ExecProc and InternalOpen both go
 * through the connection's ExecutarProcedimento. The m_abrindo flag tells ExecutarSemTransacao
 * whether result rows are loaded into this dataset (Open) or ignored (ExecProc).
 */
#include "data/TADOStoredProc.h"

#include "data/RegistroProcedimentos.h"
#include "data/TDmConexao.h"
#include "data/sql/EErroBancoDados.h"

namespace {
const TDefinicaoProcedimento& Definicao(const QString& nome)
{
    const TDefinicaoProcedimento* definicao = RegistroProcedimentos::Procurar(nome);
    // A name registered without an implementation fails the same way as an unknown name, with the
    // same text for both parts of the error.
    if (!definicao || !definicao->Implementacao) {
        const QString texto = QStringLiteral("Could not find stored procedure '%1'.").arg(nome);
        throw EErroBancoDados(texto, texto);
    }
    return *definicao;
}
} // namespace

TADOStoredProc::TADOStoredProc(QObject* parent, T_DmModeloConexao* conexao)
    : TDataSet(parent), m_conexao(conexao)
{
}

T_DmModeloConexao* TADOStoredProc::Connection() const
{
    return ConexaoOuPadrao(m_conexao);
}

void TADOStoredProc::SetProcedureName(const QString& nome)
{
    m_nome = nome;
    // Clearing here makes the next execution rebuild the list from the new procedure's
    // declaration.
    m_parametros.Clear();
}

void TADOStoredProc::Refresh()
{
    const TDefinicaoProcedimento& definicao = Definicao(m_nome);
    m_parametros.Clear();
    for (const TDefinicaoParametro& p : definicao.Parametros)
        m_parametros.AddParameter(p.Nome, p.Tipo, p.Direcao, p.Tamanho);
}

void TADOStoredProc::ExecProc()
{
    Connection()->ExecutarProcedimento(*this);
}

void TADOStoredProc::ExecutarSemTransacao(T_DmModeloConexao& conexao)
{
    const TDefinicaoProcedimento& definicao = Definicao(m_nome);
    // An empty list is filled from the declaration on first run; a list the caller already built
    // is kept as it is.
    if (m_parametros.Count() == 0)
        Refresh();
    std::function<void(QSqlQuery&)> aoResultado;
    if (m_abrindo)
        aoResultado = [this](QSqlQuery& q) {
            CarregarLinhas(q);
        };
    TContextoProcedimento contexto(conexao, m_parametros, aoResultado);
    // The interception runs after the context exists and before the implementation, so an
    // exception from it stops the call before any procedure code runs.
    RegistroProcedimentos::AntesDeExecutar(definicao.Nome);
    definicao.Implementacao(contexto);
}

void TADOStoredProc::InternalOpen()
{
    m_abrindo = true;
    try {
        Connection()->ExecutarProcedimento(*this);
    } catch (...) {
        // The flag is reset on both paths, so a later ExecProc never loads rows into this dataset.
        m_abrindo = false;
        throw;
    }
    m_abrindo = false;
}
