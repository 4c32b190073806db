#pragma once

#include <QtGlobal>

#include <memory>
#include <utility>

namespace norva::shell {

/// One value shared by the handlers that capture it, with borrows checked at run time: any
/// number of shared borrows or one exclusive borrow at a time. A conflicting borrow is a
/// programming error (a handler kept a borrow while invoking another window callback) and
/// ends the program rather than letting two handlers see a half-changed value.
template <typename T> class Cell {
  public:
    explicit Cell(T value) : m_value(std::move(value)) {}
    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;

    class Ref {
      public:
        explicit Ref(Cell& cell) : m_cell(&cell) {
            if (m_cell->m_writing)
                qFatal("shared state borrowed while it is being changed");
            ++m_cell->m_readers;
        }
        Ref(const Ref&) = delete;
        Ref& operator=(const Ref&) = delete;
        ~Ref() { --m_cell->m_readers; }
        // A shared borrow may still use the value's non-const members that other readers
        // tolerate, such as a store's queries (its connection caches statements).
        T& operator*() const { return m_cell->m_value; }
        T* operator->() const { return &m_cell->m_value; }

      private:
        Cell* m_cell;
    };

    class Mut {
      public:
        explicit Mut(Cell& cell) : m_cell(&cell) {
            if (m_cell->m_writing || m_cell->m_readers > 0)
                qFatal("shared state changed while it is borrowed");
            m_cell->m_writing = true;
        }
        Mut(const Mut&) = delete;
        Mut& operator=(const Mut&) = delete;
        ~Mut() { m_cell->m_writing = false; }
        T& operator*() const { return m_cell->m_value; }
        T* operator->() const { return &m_cell->m_value; }

      private:
        Cell* m_cell;
    };

    /// A shared (read) borrow, released when the result goes out of scope.
    Ref borrow() { return Ref(*this); }
    /// The exclusive (write) borrow, released when the result goes out of scope.
    Mut borrow_mut() { return Mut(*this); }

  private:
    T m_value;
    int m_readers = 0;
    bool m_writing = false;
};

template <typename T> using SharedCell = std::shared_ptr<Cell<T>>;

template <typename T> SharedCell<T> make_cell(T value) {
    return std::make_shared<Cell<T>>(std::move(value));
}

} // namespace norva::shell
