#pragma once

class TDataSet;
class TDataSource;
class TField;

/// The link between a data source and one control (or model). A control derives from
/// it (or owns one) and reacts to what the dataset does. All calls happen synchronously
/// inside the dataset operation; UpdateData may raise to abort a post.
class TDataLink
{
public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    void SetDataSource(TDataSource* fonte);
    TDataSource* DataSource() const { return m_fonte; }
    /// The linked dataset, or nullptr.
    TDataSet* DataSet() const;
    /// The dataset exists and is open.
    bool Active() const;

protected:
    friend class TDataSource;
    /// The dataset was opened or closed (or the link moved to another source).
    virtual void ActiveChanged() { }
    /// Rows were added, removed, reordered or reloaded: redraw everything.
    virtual void DataSetChanged() { }
    /// The current row moved.
    virtual void DataSetScrolled() { }
    /// A field of the current row changed (nullptr: the whole row).
    virtual void RecordChanged(TField* campo) { (void)campo; }
    /// The state changed (browse, edit, insert).
    virtual void EditingChanged() { }
    /// A post is about to run: write pending control text into the fields.
    virtual void UpdateData() { }
    /// Field definitions changed (labels, visibility, fields added).
    virtual void LayoutChanged() { }

private:
    TDataSource* m_fonte = nullptr;
};
