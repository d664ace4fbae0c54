#pragma once
// The root of the class tree and the persistent base of everything that can
// be assigned from a like object.

namespace nuv {

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

class TPersistent : public TObject {
public:
    // Copies the state of Source; raises EConvertError when the classes do
    // not know each other.
    virtual void Assign(const TPersistent* Source);

protected:
    virtual void AssignTo(TPersistent* Dest) const;
};

}  // namespace nuv
