| Start-up: the program's first instruction.

| $40008: the first instruction of the image, where the machine starts; it branches to the entry code at
| $41EE0 and never returns.
	at	0x40008
R_040008:
	bra.w	0x41ee0
