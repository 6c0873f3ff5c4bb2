#include "game/screen/SessionServices.h"

namespace GameClient {

SessionServices& SessionServices::Main() {
    static SessionServices services;
    return services;
}

}  // namespace GameClient
