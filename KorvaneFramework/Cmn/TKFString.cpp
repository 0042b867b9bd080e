/*
 * Holds the two instantiations that the header's extern template declarations rely on.
 */
#include "KorvaneFramework/Cmn/TKFString.h"

namespace KorvaneFramework::Inner {

template class TKFString<Common::STypes::AChar>;
template class TKFString<Common::STypes::WChar>;

} // namespace KorvaneFramework::Inner
