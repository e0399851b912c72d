| Platform hooks: small routines at fixed places through which the interpreter and the loader reach
| platform-dependent answers. Here they answer the game's own values or do nothing.

| HOOK3's target: nothing, every register unchanged.
	at	0x40c86
R_040c86:
	rts

	at	0x40c88
| HOOKGET's target: nothing; D0, D1 and D2 keep what they held.
R_040c88:
	rts

	at	0x40c8a
| The main file's name: A0 := "MAIN.AO"; only A0 changes.
R_040c8a:
	lea	main_file_name.l,a0
	rts
main_file_name:
	.asciz	"MAIN.AO"
	.byte	0, 0

	at	0x40c9c
| Called for a new resource only under display variants that never occur: nothing.
R_040c9c:
	rts
	at	0x40c9e
