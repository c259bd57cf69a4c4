#pragma once

#include "data/InterfacesPesquisa.h"
#include "data/T_DmModeloDatasetPesquisa.h"

class TADOStoredProc;

/// Clients, read through vwCliente with their rotating card and balance. Writes go through
/// the server's procedures: the personal data of the clients the program keeps itself are
/// the server's to store, whatever view the installation reads them from.
class TDmCliente : public T_DmModeloDatasetPesquisa,
                   public IPesquisaRapida,
                   public IPesquisaParaCadastro,
                   public IPesquisaMultipla
{
    Q_OBJECT

public:
    explicit TDmCliente(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    /// Insert and update.
    TADOStoredProc* spAtualizar;
    /// Delete; its parameters are the server's, read on first use.
    TADOStoredProc* spApagar;
    TADOStoredProc* spAssociarCartaoRotativo;
    TADOCommand* cmdDesassociarCartaoRotativo;

    void FiltrarPorId(int IdCliente);
    void FiltrarPorIdOuChave(int IdCliente, const QString& ChaveCliente);
    /// Names or logins matching the text: "*" and "?" are wildcards and so is every blank,
    /// so "ana silva" finds "Ana Maria da Silva".
    void PesquisarPorNomeOuLogin(const QString& Texto);
    void PesquisarPorCartaoPermanente(int Numero);
    void FiltrarPorLogin(const QString& Login);
    /// Logins with the same digits as Matricula ("12/345" matches "12345").
    void FiltrarPorMatricula(const QString& Matricula);
    /// Links the card to the client in a transaction of its own unless one is open; the
    /// server checks the card exists and is free and releases the client's earlier card.
    void AssociarCartaoRotativo(int IdCliente, int NumeroCartaoRotativo);
    void DesassociarCartaoRotativo(int IdCliente, int NumeroCartaoRotativo);

    /// The pattern PesquisarPorNomeOuLogin compares with, as an SQL literal.
    static QString PadraoNomeOuLogin(const QString& Texto);

    void ConfigurarPesquisaRapida() override;
    void FiltrarPesquisa(const QString& Texto) override;
    void CarregarRegistroPesquisado() override;
    void PrepararPesquisaMultipla() override;

private:
    void dtsAfterPost();
};
