#pragma once

#include "reports/designer/DocumentoDesigner.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class T_DmModeloConexao;

/// The report's datasets (name and SQL, with "Testar") and its variables.
class TEditorConjuntosDados : public QWidget
{
    Q_OBJECT

public:
    TEditorConjuntosDados(TDocumentoDesigner* documento, QWidget* parent = nullptr);

    /// The connection "Testar" uses (the program's one unless a test gives another).
    void DefinirConexao(T_DmModeloConexao* conexao) { m_conexao = conexao; }

    void Selecionar(int conjunto);
    int Selecionado() const;
    void Adicionar();
    void Remover();
    /// Commits the name and SQL being edited (also done when the fields lose the focus).
    void Aplicar();
    void Testar();

    QLineEdit* CampoNome() const { return m_nome; }
    QPlainTextEdit* CampoSql() const { return m_sql; }
    QPushButton* BotaoTestar() const { return m_testar; }
    QLabel* Resultado() const { return m_resultado; }
    QTableWidget* Variaveis() const { return m_variaveis; }

private:
    void Atualizar();
    void AplicarVariaveis();

    TDocumentoDesigner* m_documento;
    T_DmModeloConexao* m_conexao;
    bool m_atualizando = false;
    QListWidget* m_lista;
    QLineEdit* m_nome;
    QPlainTextEdit* m_sql;
    QPushButton* m_testar;
    QLabel* m_resultado;
    QTableWidget* m_variaveis;
};
