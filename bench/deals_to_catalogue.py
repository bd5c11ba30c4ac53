#!/usr/bin/env python3
"""Turns deal lines ("<id> <b0>,<b1>,...", each bottle bottom to top as letters A.., an empty bottle as an empty
field, '#' lines ignored) into a level catalogue that `decant levels verify --catalogue FILE` reads.

    bench/deals_to_catalogue.py deals.txt [more.txt ...] > catalogue.json
"""
import json
import sys

# Liquid colours of the game's palette; letter A is the first.
PALETTE = ['E53935FF', '1E88E5FF', 'FDD835FF', '43A047FF', '8E24AAFF', 'FB8C00FF', '26C6DAFF', 'EC407AFF',
           '6D4C41FF', '9E9E9EFF', 'C0CA33FF', '283593FF', 'B39DDBFF', '00897BFF', 'F5F5F5FF', '9CCC65FF']


def level(name, bottles):
    out = []
    for i, b in enumerate(bottles):
        colours = [PALETTE[ord(ch) - ord('A')] for ch in b]
        out.append({'Bottlename': f'bottle_{i}' if b else 'Empty',
                    'bottleColors': colours + ['000000FF'] * (4 - len(colours)),
                    'numberOfColorsInBottle': len(colours)})
    filled = sum(len(b) for b in bottles) // 4
    return {'level_name': name, 'Numberofbottles_FilledToWin': filled, 'numberOfBottlesOnlevel': out}


def main():
    levels = []
    for path in sys.argv[1:]:
        with open(path) as f:
            for line in f:
                line = line.strip()
                if not line or line.startswith('#'):
                    continue
                name, _, bottles = line.partition(' ')
                levels.append(level(name, bottles.split(',')))
    json.dump({'game_levels': levels}, sys.stdout, indent=1)
    sys.stdout.write('\n')


if __name__ == '__main__':
    main()
