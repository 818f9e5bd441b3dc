/*
 * Runs the game unless option parsing ends early; a negative code exits with 0.
 */
#include "app/Game.h"
#include "app/Options.h"

int main(int argc, char** argv)
{
    cs::Options options;
    if (int code = cs::parseOptions(argc, argv, options); code != 0)
        return code < 0 ? 0 : code;
    cs::Game game(options);
    return game.run();
}
