#pragma once

#include "importing/ArquivoImportacaoAcademica.h"

#include <QObject>
#include <QSet>
#include <QStringList>

class TADOCommand;
class TADODataSet;
class TDataSet;
class T_DmModeloConexao;

/// The academic import's lists: the file's layout as shown to users, the file's clients that
/// already are in the register and the new ones, and the statements the import runs itself.
class TDmImportacaoAcademica : public QObject
{
    Q_OBJECT

public:
    /// TitulosAgrupamento: the five grouping titles of the global parameters (empty ones are
    /// not part of the layout).
    TDmImportacaoAcademica(
        QObject* parent, T_DmModeloConexao* conexao, const QStringList& TitulosAgrupamento = {});

    /// Campo, Tamanho, Observacoes.
    TDataSet* MemDadosImportacao;
    TDataSet* MemClientesExistentes;
    TDataSet* MemClientesInexistentes;
    /// Empties the grouping fields of every client.
    TADOCommand* CmdLimparDadosAcademicos;
    /// The logins of the register.
    TADODataSet* dtsLogins;

    void LimparListas();
    void AdicionarCliente(const TCliente& Cliente, bool Novo);
    /// Every login of the register, read once (the file is matched against it line by line).
    QSet<QString> LoginsCadastrados();
    T_DmModeloConexao* Conexao() const { return m_conexao; }

private:
    void PreencherLeiaute(const QStringList& TitulosAgrupamento);

    T_DmModeloConexao* m_conexao;
};
