| Built-in functions: operand items that act on the value so far (D7) and leave their result there,
| with no inline data of their own. Written after their argument (10, RND gives a number below 10); as
| the right operand of an operator they act on its left operand, which D7 still holds. Also the empty
| statement $D4.
|
| The two random functions share one generator step: x' = x * 31415 + 63617, in 16 bits. RND steps the
| seed and scales the new seed by D7 as an unsigned fraction of 65,536; HASHRND scales a step of its key
| instead, so the same key and range always give the same number.

| $60 NEG: -D7 (-32768 stays -32768).
	at	0x46280
R_046280:
	neg.w	d7
	rts

| $62 ABS: D7 when it is not negative, else -D7 (-32768 stays -32768).
R_046284:
	tst.w	d7
	bpl.b	1f
	neg.w	d7
1:	rts

| $64 RND: the seed steps once; D7 := the high word of the unsigned product D7 * seed, with the low
| word of the product in D7's high half: 0 to D7 - 1 for a positive D7, 0 for 0.
	.org	0x4628e
R_04628e:
	move.w	g_random_seed.l,d0
	bsr.b	R_0462a4
	move.w	d0,g_random_seed.l
	mulu.w	d0,d7
	swap	d7
	rts

| The generator step: D0 := D0.w * $7AB7 + $32A9F881; its low word is the next number.
	.org	0x462a4
R_0462a4:
	mulu.w	#0x7ab7,d0
	addi.l	#0x32a9f881,d0
	rts

| $66 SGN: 0, -1 or 1 by the sign of D7.
R_0462b0:
	tst.w	d7
	beq.b	2f
	bmi.b	1f
	moveq	#1,d7
	rts
1:	moveq	#-1,d7
2:	rts

| $68 NOT: the bitwise complement of D7.
	.org	0x462ca
R_0462ca:
	not.w	d7
	rts

| $6A INKEY: the key held now, after a fresh read of the keyboard, 0 when none.
R_0462ce:
	bsr.w	R_041310
	move.w	d0,d7
	rts

| $D4: a statement that does nothing.
R_0462d6:
	rts

| $6C IDENT: D7 as it is.
R_0462d8:
	rts

| $74 KEYMODS: the qualifier keys held, after a fresh read of the key matrix: bit 0 right Shift, 1 left
| Shift, 2 Ctrl, 3 either Alt, 4 Caps Lock.
R_0462da:
	bsr.w	R_0413d4
	moveq	#0,d7
	move.b	d0,d7
	rts

| $7A WAITKEY: waits for a key to be pressed and released and answers it. Nothing else of the game runs
| meanwhile; interrupts do.
R_0462e4:
	bsr.w	R_041144
	move.w	d0,d7
	rts

| $6E JOY: the joystick of the second port, whatever port D7 names: bit 0 up, 1 down, 2 left, 3 right,
| 7 fire.
R_0462ec:
	move.w	d7,d0
	bsr.w	R_041456
	moveq	#0,d7
	move.b	d0,d7
	rts

| $70 HASHRND: the key pushed before the range is popped, rotated right by 6 bits and stepped once;
| D7 := the high word of the unsigned product D7 * that number. The seed is not touched.
R_0462f8:
|@ check check_eval_pop
	move.w	(a4)+,d0
	ror.w	#6,d0
	bsr.b	R_0462a4
	mulu.w	d0,d7
	swap	d7
	rts

| $76 SYSINFO: the quantity D7 selects. 0 and 1: free thousands of bytes in the resource heap and the
| instance heap (the unsigned division leaves the remainder in D7's high half); 2 and 3: free places in
| the registry and the instance table; 4: the sprite nodes on the free list; 'a', 'b', 'c' in either
| case: free thousands of bytes on drive DF0:, DF1: or DH0:; anything else -1. A0 changes.
R_046304:
	move.w	d7,d0
	beq.b	10f
	subq.w	#1,d0
	beq.b	11f
	subq.w	#1,d0
	beq.b	12f
	subq.w	#1,d0
	beq.b	13f
	subq.w	#1,d0
	beq.b	14f
	moveq	#0,d0
	cmpi.w	#'a',d7
	beq.b	15f
	cmpi.w	#'A',d7
	beq.b	15f
	moveq	#1,d0
	cmpi.w	#'b',d7
	beq.b	15f
	cmpi.w	#'B',d7
	beq.b	15f
	moveq	#2,d0
	cmpi.w	#'c',d7
	beq.b	15f
	cmpi.w	#'C',d7
	beq.b	15f
	moveq	#-1,d7
	rts
15:	bsr.w	R_04184a
	move.w	d0,d7
	rts
10:	move.l	g_heap_end.l,d7
	sub.l	g_resource_heap_top.l,d7
	divu.w	#1000,d7
	rts
11:	move.l	g_instance_heap_end.l,d7
	sub.l	g_instance_heap_top.l,d7
	divu.w	#1000,d7
	rts
12:	move.w	g_resource_max.l,d7
	sub.w	g_resource_count.l,d7
	rts
13:	move.w	g_instance_max.l,d7
	sub.w	g_instance_count.l,d7
	rts
14:	moveq	#0,d7
	move.w	g_node_free.l,d0
	beq.b	2f
	movea.l	g_node_table.l,a0
1:	addq.w	#1,d7
	move.w	NODE_NEXT(a0,d0.w),d0
	bne.b	1b
2:	rts
	.org	0x463e0
