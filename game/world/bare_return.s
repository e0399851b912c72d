| A bare return at the head of the zone readers' stretch; the paste calls it as its last step.
	at	0x44478
R_044478:
	rts
